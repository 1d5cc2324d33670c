// TForm2's settings: reading them when the dialog opens (or writing the defaults on a first run),
// writing all twelve on OK, closing on Cancel, and opening the maker's page.
#include <cstdint>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "config/Configuration.h"
#include "config/DialogLook.h"
#include "config/ErrorBox.h"
#include "platform/forms/SysUtils.h"
#include "platform/shell/Shell.h"
#include "settings/Settings.h"

namespace config {

SettingsAccess StoreAccess() {
  return SettingsAccess{&settings::ReadRKey, &settings::ReadAKey, &settings::WriteRKey, &settings::WriteAKey,
                        &settings::WriteValues};
}

void TForm2::FormCreate(QObject*) {
  FBrandName = std::string(settings::kBrandName);
  FSSName = std::string(settings::kSSName);
  const std::string key = KeyPath();
  const settings::Values defaults;
  // Each value is read on its own. One that cannot be read (missing, or of another type) takes its
  // default and is named in the error raised at the end; every other value is shown as it was read,
  // so that OK writes it back unchanged.
  std::vector<std::string> errors;
  auto readInteger = [&](const char* name, std::int32_t fallback) {
    std::int32_t value = fallback;
    try {
      FAccess.ReadRKey(key, name, value);
    } catch (const std::exception& e) {
      errors.emplace_back(e.what());
      value = fallback;
    }
    return value;
  };
  auto readText = [&](const char* name, std::string& value, const std::string& fallback) {
    try {
      FAccess.ReadAKey(key, name, value);
    } catch (const std::exception& e) {
      errors.emplace_back(e.what());
      value = fallback;
    }
  };
  std::int32_t brightness = defaults.Brightness;
  bool exists = true;
  try {
    exists = FAccess.ReadRKey(key, "Brightness", brightness);
  } catch (const std::exception& e) {
    // The key is there; only this value is not.
    errors.emplace_back(e.what());
    brightness = defaults.Brightness;
  }
  if (exists) {
    const std::int32_t volume = readInteger("SoundVolume", defaults.SoundVolume);
    FD_BRIGHT->SetValue(brightness);
    FD_SOUND->SetValue(volume);
    CheckBox1transp->setChecked(1 - static_cast<std::int64_t>(readInteger("ShowBlack", defaults.ShowBlack)) !=
                                0);
    CheckBox2time->setChecked(readInteger("ShowTime", defaults.ShowTime) != 0);
    CheckBox2weather->setChecked(readInteger("ShowWeather", defaults.ShowWeather) != 0);
    CheckBox2news->setChecked(readInteger("ShowNews", defaults.ShowNews) != 0);
    readText("WeatherCode", FWeatherCode, defaults.WeatherCode);
    readText("TDegree", FTDegree, defaults.TDegree);
    readText("RSS_Url", FRssUrl, defaults.RSS_Url);
    CheckBox1Proxy->setChecked(readInteger("UseProxy", defaults.UseProxy) != 0);
    readText("Proxy", FProxy, defaults.Proxy);
    readText("Port", FPort, defaults.Port);
  } else {
    // First run: the defaults are stored now, so Cancel leaves them in place. They go in as one
    // change, as the show's first run writes them: a show starting meanwhile finds all twelve or
    // none. When they cannot be written the store says why on stderr and OK tries again.
    FD_BRIGHT->SetValue(defaults.Brightness);
    FD_SOUND->SetValue(defaults.SoundVolume);
    FWeatherCode = defaults.WeatherCode;
    FTDegree = defaults.TDegree;
    FRssUrl = defaults.RSS_Url;
    const std::vector<storage::NamedValue> firstRun{{"Brightness", FD_BRIGHT->GetValue()},
                                                    {"SoundVolume", FD_SOUND->GetValue()},
                                                    {"ShowTime", 0},
                                                    {"ShowWeather", 0},
                                                    {"ShowNews", 0},
                                                    {"ShowBlack", 0},
                                                    {"WeatherCode", FWeatherCode},
                                                    {"TDegree", FTDegree},
                                                    {"RSS_Url", FRssUrl},
                                                    {"UseProxy", 0},
                                                    {"Proxy", FProxy},
                                                    {"Port", FPort}};
    FAccess.WriteValues(key, firstRun);
    CheckBox2time->setChecked(false);
    CheckBox2weather->setChecked(false);
    CheckBox2news->setChecked(false);
    CheckBox1transp->setChecked(true);
  }
  Edit1ProxyServer->setText(ToQt(FProxy));
  Edit2Port->setText(ToQt(FPort));
  if (!errors.empty()) {
    std::string message;
    for (const std::string& error : errors) message += (message.empty() ? "" : "\n") + error;
    throw forms::Exception(message);
  }
}

void TForm2::BTOKClick(QObject*) {
  settings::Values values;
  values.Brightness = FD_BRIGHT->GetValue();
  values.SoundVolume = FD_SOUND->GetValue();
  values.ShowTime = CheckBox2time->isChecked() ? 1 : 0;
  values.ShowWeather = CheckBox2weather->isChecked() ? 1 : 0;
  values.ShowNews = CheckBox2news->isChecked() ? 1 : 0;
  values.ShowBlack = CheckBox1transp->isChecked() ? 0 : 1;
  values.WeatherCode = FWeatherCode;
  values.TDegree = FTDegree;
  values.RSS_Url = FRssUrl;
  values.UseProxy = CheckBox1Proxy->isChecked() ? 1 : 0;
  values.Proxy = FromQt(Edit1ProxyServer->text());
  values.Port = FromQt(Edit2Port->text());
  // A text too long to store is refused as a whole, never cut: the dialog stays open with it.
  for (const auto& [name, text, what] :
       {std::tuple{"RSS_Url", &values.RSS_Url, "news address"},
        std::tuple{"Proxy", &values.Proxy, "proxy server"}, std::tuple{"Port", &values.Port, "proxy port"}}) {
    if (text->size() <= kMaxTextBytes) continue;
    ShowErrorBox(std::string("Failed to set data for '") + name + "'\n\nThe " + what + " is " +
                 std::to_string(text->size()) + " bytes long; at most " + std::to_string(kMaxTextBytes) +
                 " can be stored. Nothing was changed.");
    return;
  }
  // One change: the key holds all twelve new values or, when the store refuses, all the old ones.
  // The key's other values are left as they are.
  const std::vector<storage::NamedValue> named = settings::Named(values);
  const storage::WriteResult result = FAccess.WriteValues(KeyPath(), named);
  if (!result.written) {
    // Nothing the user chose is thrown away: the dialog stays open to try again or cancel.
    ShowErrorBox(
        "Failed to set data for '" + named.front().name + "'\n\nThe settings could not be saved to \"" +
        (result.file.empty() ? KeyPath() : result.file) + "\": " + result.reason + ". Nothing was changed.");
    return;
  }
  FConfirmed = true;
  close();
}

void TForm2::BTCancelClick(QObject*) {
  close();
}

void TForm2::Label5Click(QObject*) {
  const std::string address = std::string("http://") + kMakerHost + "/screensavers.htm";
  // Whether the browser could be started is not looked at.
  shell::ShellExecuteA(nullptr, "open", address.c_str(), "", "", shell::SW_SHOW);
}

}  // namespace config

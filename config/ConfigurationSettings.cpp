// TForm2's settings: reading them when the dialog opens (or writing the defaults on a first run),
// writing all twelve on OK, closing on Cancel, and opening the maker's page.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "config/Configuration.h"
#include "config/DialogLook.h"
#include "config/ErrorBox.h"
#include "platform/shell/Shell.h"
#include "settings/Settings.h"

namespace config {

SettingsAccess StoreAccess() {
  return SettingsAccess{&settings::ReadRKey, &settings::ReadAKey, &settings::WriteRKey, &settings::WriteAKey,
                        &settings::WriteValues};
}

// The twelve values in the order the dialog writes them.
struct TForm2::Twelve {
  std::vector<std::pair<const char*, std::variant<std::int32_t, std::string>>> values;
};

std::string TForm2::WriteAll(const Twelve& twelve, bool stopAtFailure) {
  const std::string key = KeyPath();
  std::string failed;
  for (const auto& [name, value] : twelve.values) {
    const bool ok = std::holds_alternative<std::int32_t>(value)
                        ? FAccess.WriteRKey(key, name, std::get<std::int32_t>(value))
                        : FAccess.WriteAKey(key, name, std::get<std::string>(value));
    if (!ok && failed.empty()) failed = name;
    if (!ok && stopAtFailure) break;
  }
  return failed;
}

void TForm2::FormCreate(QObject*) {
  FBrandName = std::string(settings::kBrandName);
  FSSName = std::string(settings::kSSName);
  const std::string key = KeyPath();
  std::int32_t brightness = 0;
  if (FAccess.ReadRKey(key, "Brightness", brightness)) {
    std::int32_t volume = 0, flag = 0;
    FAccess.ReadRKey(key, "SoundVolume", volume);
    FD_BRIGHT->SetValue(brightness);
    FD_SOUND->SetValue(volume);
    FAccess.ReadRKey(key, "ShowBlack", flag);
    CheckBox1transp->setChecked(1 - static_cast<std::int64_t>(flag) != 0);
    FAccess.ReadRKey(key, "ShowTime", flag);
    CheckBox2time->setChecked(flag != 0);
    FAccess.ReadRKey(key, "ShowWeather", flag);
    CheckBox2weather->setChecked(flag != 0);
    FAccess.ReadRKey(key, "ShowNews", flag);
    CheckBox2news->setChecked(flag != 0);
    FAccess.ReadAKey(key, "WeatherCode", FWeatherCode);
    FAccess.ReadAKey(key, "TDegree", FTDegree);
    FAccess.ReadAKey(key, "RSS_Url", FRssUrl);
    FAccess.ReadRKey(key, "UseProxy", flag);
    CheckBox1Proxy->setChecked(flag != 0);
    FAccess.ReadAKey(key, "Proxy", FProxy);
    FAccess.ReadAKey(key, "Port", FPort);
  } else {
    // First run: the defaults are stored now, so Cancel leaves them in place.
    FD_BRIGHT->SetValue(256);
    FD_SOUND->SetValue(200);
    FWeatherCode = "20001";
    FTDegree = "f";
    FRssUrl = std::string(settings::kDefaultRSS_Url);
    WriteAll(Twelve{{{"Brightness", FD_BRIGHT->GetValue()},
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
                     {"Port", FPort}}},
             false);
    CheckBox2time->setChecked(false);
    CheckBox2weather->setChecked(false);
    CheckBox2news->setChecked(false);
    CheckBox1transp->setChecked(true);
  }
  Edit1ProxyServer->setText(ToQt(FProxy));
  Edit2Port->setText(ToQt(FPort));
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
  // One change: the key holds all twelve new values or, when the store refuses, all the old ones.
  // The key's other values are left as they are.
  const std::vector<registry::NamedValue> named = settings::Named(values);
  const registry::WriteResult result = FAccess.WriteValues(KeyPath(), named);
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

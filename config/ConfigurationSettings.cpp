// TForm2's settings: reading them when the dialog opens (or writing the defaults on a first run),
// writing all twelve on OK, closing on Cancel, and opening the maker's page.
#include <array>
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

namespace {

// The order the dialog reads the values in after "Brightness" when it opens: the order its
// error names them in.
constexpr std::array<const settings::Field*, settings::kFields.size() - 1> kOpeningOrder{
    &settings::FieldNamed("SoundVolume"), &settings::FieldNamed("ShowBlack"),
    &settings::FieldNamed("ShowTime"),    &settings::FieldNamed("ShowWeather"),
    &settings::FieldNamed("ShowNews"),    &settings::FieldNamed("WeatherCode"),
    &settings::FieldNamed("TDegree"),     &settings::FieldNamed("RSS_Url"),
    &settings::FieldNamed("UseProxy"),    &settings::FieldNamed("Proxy"),
    &settings::FieldNamed("Port")};

// Every value of the table is read once.
consteval bool ReadsEachOnce() {
  for (const settings::Field& f : settings::kFields) {
    int times = f.name == "Brightness" ? 1 : 0;
    for (const settings::Field* g : kOpeningOrder) times += g == &f ? 1 : 0;
    if (times != 1) return false;
  }
  return true;
}
static_assert(ReadsEachOnce());

}  // namespace

SettingsAccess StoreAccess() {
  return SettingsAccess{&settings::ReadRKey, &settings::ReadAKey, &settings::WriteRKey, &settings::WriteAKey,
                        &settings::WriteValues};
}

void TForm2::FormCreate(QObject*) {
  FBrandName = std::string(settings::kBrandName);
  FSSName = std::string(settings::kSSName);
  const std::string key = KeyPath();
  const settings::Values defaults;
  settings::Values read = defaults;
  // Each value is read on its own. One that cannot be read (missing, or of another type) takes its
  // default and is named in the error raised at the end; every other value is shown as it was read,
  // so that OK writes it back unchanged. readField gives false when the key cannot be opened.
  std::vector<std::string> errors;
  auto readField = [&](const settings::Field& f) {
    const std::string name(f.name);
    try {
      return f.integer ? FAccess.ReadRKey(key, name, read.*f.integer)
                       : FAccess.ReadAKey(key, name, read.*f.text);
    } catch (const std::exception& e) {
      // The key is there; only this value is not.
      errors.emplace_back(e.what());
      if (f.integer)
        read.*f.integer = defaults.*f.integer;
      else
        read.*f.text = defaults.*f.text;
      return true;
    }
  };
  if (readField(settings::FieldNamed("Brightness"))) {
    for (const settings::Field* f : kOpeningOrder) readField(*f);
  } else {
    // First run: the defaults are stored now, so Cancel leaves them in place. They go in as one
    // change, the same the show's first run writes: a show starting meanwhile finds all twelve or
    // none. When they cannot be written the store says why on stderr and OK tries again.
    FAccess.WriteValues(key, settings::Named(read));
  }
  FD_BRIGHT->SetValue(read.Brightness);
  FD_SOUND->SetValue(read.SoundVolume);
  CheckBox1transp->setChecked(1 - static_cast<std::int64_t>(read.ShowBlack) != 0);
  CheckBox2time->setChecked(read.ShowTime != 0);
  CheckBox2weather->setChecked(read.ShowWeather != 0);
  CheckBox2news->setChecked(read.ShowNews != 0);
  FWeatherCode = read.WeatherCode;
  FTDegree = read.TDegree;
  FRssUrl = read.RSS_Url;
  CheckBox1Proxy->setChecked(read.UseProxy != 0);
  FProxy = read.Proxy;
  FPort = read.Port;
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

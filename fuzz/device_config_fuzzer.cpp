// config.sys: any bytes as the record, and what the player reads from it for
// showing: the vehicle number and driver name (the settings window's edits and
// the main window's caption) and the password (the settings window and the
// password prompt), in the C locale and in a UTF-8 one.
#include <glib.h>
#include <locale.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "device/device_config.h"
#include "fuzz/fuzz_check.h"
#include "platform/code_page.h"
#include "platform/text_encoding.h"

namespace {

void CheckText(const std::uint8_t (&field)[30]) {
  const std::u16string text = ConfigText(field);
  FUZZ_CHECK(text.size() <= 15 && text.find(u'\0') == std::u16string::npos);
  // Saved back unchanged by the settings window.
  std::uint8_t saved[30];
  SetConfigText(saved, text);
  FUZZ_CHECK(ConfigText(saved) == text);
  // The caption is drawn from UTF-8.
  const std::string caption = platform::ToUtf8(text);
  FUZZ_CHECK(g_utf8_validate_len(caption.data(), caption.size(), nullptr));
}

void CheckPassword(const DeviceConfig& record) {
  const std::u16string password = ConfigPassword(record);
  const std::size_t length = strnlen(reinterpret_cast<const char*>(record.password), sizeof record.password);
  FUZZ_CHECK(password.size() <= length);
  // A password the code page reads whole is saved back as the same bytes.
  if (password.find(u'\uFFFD') == std::u16string::npos)
    FUZZ_CHECK(platform::ToCodePage(password) == std::string(reinterpret_cast<const char*>(record.password), length));
}

locale_t Locale(const char* name) {
  locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
  FUZZ_CHECK(locale != nullptr);
  return locale;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DeviceConfig record;
  std::memset(&record, 0xA5, sizeof record);
  ReadDeviceConfig({data, size}, record);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
  const std::size_t read = std::min(size, sizeof record);
  FUZZ_CHECK(std::equal(bytes, bytes + read, data));
  FUZZ_CHECK(std::all_of(bytes + read, bytes + sizeof record, [](std::uint8_t b) { return b == 0; }));

  CheckText(record.vehicleNumber);
  CheckText(record.driverName);
  static const locale_t locales[] = {Locale("C"), Locale("C.UTF-8")};
  for (locale_t locale : locales) {
    uselocale(locale);
    CheckPassword(record);
  }
  uselocale(LC_GLOBAL_LOCALE);
  return 0;
}

// The settings file's parser over any bytes.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const orvinel::Settings settings = orvinel::ParseSettings(
      QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  // A folder is a whole line's value: never longer than the file.
  if (settings.imagePath && settings.imagePath->size() > static_cast<qsizetype>(size)) std::abort();
  return 0;
}

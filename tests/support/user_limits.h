#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <string>

namespace orvinel::testing {

// The user's limits file while a test runs; none after it.
class UserLimits {
 public:
  explicit UserLimits(const char* text) {
    std::filesystem::create_directories(Folder());
    QFile file(QString::fromStdString(Path()));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  ~UserLimits() { std::filesystem::remove(Path()); }
  UserLimits(const UserLimits&) = delete;
  UserLimits& operator=(const UserLimits&) = delete;

 private:
  static std::string Folder() {
    return qEnvironmentVariable("XDG_CONFIG_HOME").toStdString() + "/orvinel";
  }
  static std::string Path() { return Folder() + "/limits.ini"; }
};

}  // namespace orvinel::testing

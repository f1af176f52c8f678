// The program's settings file: written beside config.dat when a toggle
// changes, read at start-up, and what happens when it cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/gui.h"
#include "shell_test_support.h"

namespace {

// The program's side: the file beside config.dat, written when a toggle
// changes and read at start-up.
class SettingsBesideConfig : public ::testing::Test {
protected:
  void SetUp() override {
    folder_ = std::make_unique<shelltest::ScratchProgramFolder>("settings");
    dir_ = folder_->Dir();
    appSettings.Parse("");
  }
  void TearDown() override {
    folder_.reset();
    appSettings.Parse("");
  }
  std::unique_ptr<shelltest::ScratchProgramFolder> folder_;
  std::string dir_;
};

TEST_F(SettingsBesideConfig, AToggleSurvivesARestartAndConfigDatIsUntouched) {
  EXPECT_EQ(SettingsPath(), dir_ + "/config/settings.conf");
  LoadSettings();  // no file yet: the defaults
  EXPECT_FALSE(appSettings.GetFlag("stress", false));

  SaveViewFlag("stress", true);
  EXPECT_EQ(shelltest::ReadFile(SettingsPath()), "stress=on\n");
  EXPECT_NE(access(ConfigPath().c_str(), F_OK), 0);

  appSettings.Parse("");
  LoadSettings();
  EXPECT_TRUE(appSettings.GetFlag("stress", false));
}

// Without config/ beside the program the file goes to the user's settings
// folder, made on the first write.
TEST_F(SettingsBesideConfig, AnInstalledCopyWritesUnderXdgConfigHome) {
  ASSERT_EQ(system(("rm -rf '" + dir_ + "/config'").c_str()), 0);
  const std::string xdg = dir_ + "/xdg";
  setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
  SaveViewFlag("stress", true);
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(shelltest::ReadFile(xdg + "/tavlen/settings.conf"), "stress=on\n");
}

std::vector<std::string> alerts;
void Alert(const char* text) { alerts.push_back(text); }

// The window says once that the toggles are not remembered (however often
// the user toggles, whatever the cause); standard error each time.
TEST_F(SettingsBesideConfig, AnUnwritableFileCostsOneMessageInTheWindowNotTheToggle) {
  void (*savedAlert)(const char*) = showAlert;
  showAlert = Alert;
  struct Case {
    const char* name;
    const char* flag;
    std::function<void()> block;
  };
  const Case cases[] = {
      {"a folder in the file's place", "stress",
       [this] { ASSERT_EQ(mkdir((dir_ + "/config/settings.conf").c_str(), 0755), 0); }},
      {"no config/ and the user's settings folder cannot be made: a file is in its way",
       "near-rhymes",
       [this] {
         ASSERT_EQ(system(("rm -rf '" + dir_ + "/config'").c_str()), 0);
         shelltest::WriteText(dir_ + "/blocker", "x\n");
         setenv("XDG_CONFIG_HOME", (dir_ + "/blocker").c_str(), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.block();
    testing::internal::CaptureStderr();
    SaveViewFlag(c.flag, true);
    SaveViewFlag(c.flag, true);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("settings.conf"), std::string::npos);
    EXPECT_TRUE(appSettings.GetFlag(c.flag, false));
  }
  unsetenv("XDG_CONFIG_HOME");
  showAlert = savedAlert;
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("could not save your View settings"), std::string::npos) << alerts[0];
  EXPECT_NE(alerts[0].find(dir_ + "/config/settings.conf"), std::string::npos) << alerts[0];
}

// Two copies of the program, each started before the other toggled: each
// write changes only its own toggle's line of what is on disk.
TEST_F(SettingsBesideConfig, TwoCopiesKeepEachOthersToggles) {
  LoadSettings();                    // both copies start with no file
  shelltest::WriteText(SettingsPath(), "stress=on\n");   // the other copy turns Stress on
  SaveViewFlag("near-rhymes", true);
  EXPECT_EQ(shelltest::ReadFile(SettingsPath()), "near-rhymes=on\nstress=on\n");
  shelltest::WriteText(SettingsPath(), "near-rhymes=on\nstress=off\n");
  SaveViewFlag("near-rhymes", false);
  EXPECT_EQ(shelltest::ReadFile(SettingsPath()), "near-rhymes=off\nstress=off\n");
}

}  // namespace

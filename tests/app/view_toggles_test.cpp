// The View toggles' table, row by row: a press flips the flag and the
// button together, a remembered toggle's line in settings.conf follows, and
// start-up seeds each flag from the settings and each button from its flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "shell_test_support.h"

using namespace shelltest;

namespace {

class ViewToggleTable : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<ScratchProgramFolder>("toggles");
    BuildShellOnce();
  }
  static void TearDownTestSuite() { folder_.reset(); }
  void SetUp() override {
    MainMenuTab->value(ViewTabGroup);
    MainAppWindow->redraw();
    Fl::wait(0.05);
  }
  static std::unique_ptr<ScratchProgramFolder> folder_;
};

std::unique_ptr<ScratchProgramFolder> ViewToggleTable::folder_;

TEST_F(ViewToggleTable, APressFlipsFlagAndButtonAndSavesWhatIsRemembered) {
  for (const ViewToggle& toggle : ViewToggles()) {
    Fl_EntryButton* button = *toggle.button;
    SCOPED_TRACE(button->label());
    const bool before = *toggle.on;
    ASSERT_EQ(button->value() != 0, before);
    for (bool expected : {!before, before}) {
      ClickWidget(button);
      EXPECT_EQ(*toggle.on, expected);
      EXPECT_EQ(button->value() != 0, expected);
      const std::string saved = ReadFile(SettingsPath());
      if (toggle.setting != nullptr) {
        EXPECT_NE(saved.find(std::string(toggle.setting) + (expected ? "=on\n" : "=off\n")),
                  std::string::npos)
            << saved;
      }
    }
  }
  // Only the remembered toggles have lines, one each.
  Settings saved;
  saved.Parse(ReadFile(SettingsPath()));
  int remembered = 0;
  for (const ViewToggle& toggle : ViewToggles()) remembered += toggle.setting != nullptr;
  const std::string lines = saved.Format();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), remembered) << lines;
}

// Run last: the flags are set as start-up sets them, without applying them.
TEST_F(ViewToggleTable, StartUpSeedsFlagsFromTheSettingsAndButtonsFromTheFlags) {
  std::string allOn;
  for (const ViewToggle& toggle : ViewToggles()) {
    if (toggle.setting != nullptr) allOn += std::string(toggle.setting) + "=on\n";
  }
  for (const std::string& text : {allOn, std::string()}) {
    SCOPED_TRACE(text);
    std::vector<bool> unremembered;
    for (const ViewToggle& toggle : ViewToggles()) unremembered.push_back(*toggle.on);
    Settings settings;
    settings.Parse(text);
    LoadViewFlags(settings);
    SeedViewButtons();
    for (size_t i = 0; i < ViewToggles().size(); ++i) {
      const ViewToggle& toggle = ViewToggles()[i];
      SCOPED_TRACE((*toggle.button)->label());
      if (toggle.setting == nullptr) {
        EXPECT_EQ(*toggle.on, unremembered[i]);   // every start begins with these as they are
      } else {
        EXPECT_EQ(*toggle.on, text.empty() ? toggle.onAtFirstStart : true);
      }
      EXPECT_EQ((*toggle.button)->value() != 0, *toggle.on);
    }
  }
}

}  // namespace

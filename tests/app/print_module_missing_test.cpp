// Print without its module: the program says why and opens no dialog. Where
// the program's own folder is unknown it looks nowhere, since a module found
// relative to the root or the working folder would be somebody else's code.
// A process of its own: once loaded, the module stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell_test_support.h"

namespace {

std::vector<std::string> messages;
void RecordMessage(const char* text) { messages.push_back(text); }

TEST(PrintWithoutItsModule, SaysWhyAndOpensNoDialog) {
  shelltest::BuildShellOnce();
  showMessage = RecordMessage;
  struct Case {
    const char* why;
    const char* modulePath;
    const char* programFolder;
    const char* reason;
  };
  const Case cases[] = {
      {"a module that is not there", "/nonexistent/tavlen-print.so", "/nonexistent",
       "/nonexistent/tavlen-print.so"},
      {"the program's folder unknown", "", "", "the program's own folder is unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    messages.clear();
    printModulePath = c.modulePath;
    snprintf(appPath, sizeof appPath, "%s", c.programFolder);
    shelltest::ClickWidget(FilePrintButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Printing is not available: its module could not be loaded.\n", 0), 0u)
        << messages[0];
    EXPECT_NE(messages[0].find(c.reason), std::string::npos) << messages[0];
    EXPECT_TRUE(PrintDialog == nullptr || !PrintDialog->shown());
  }
}

}  // namespace

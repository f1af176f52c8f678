// No CUPS scheduler at all is a normal case: no printers, no default, and a
// job that cannot be sent says why.
#include <cstdlib>

#include <gtest/gtest.h>

#include "pdf_reader.h"
#include "sheet/Printers.h"

namespace {

TEST(PrintersWithoutAServer, NoPrintersNoDefaultAndAReasonForAJob) {
  TempFolder folder;
  const std::string socket = folder.Path("no-cupsd-here.sock");
  setenv("CUPS_SERVER", socket.c_str(), 1);
  EXPECT_TRUE(Printers::List().empty());
  EXPECT_EQ(Printers::DefaultName(), "");
  const std::string pdf = folder.Path("sheet.pdf");
  WriteFile(pdf, "%PDF-1.4\n");
  std::string reason;
  EXPECT_EQ(Printers::PrintPdf("Office", pdf, "title", &reason), 0);
  EXPECT_NE(reason.find("Office"), std::string::npos) << reason;
}

}  // namespace

/*
 * Lists the CUPS destinations and prints to them, keeping nothing between calls: each method
 * fetches the destinations anew and frees them before it returns. The names List and DefaultName
 * hand out are the ones PrintPdf takes apart again to find its destination.
 */
#include "sheet/Printers.h"

#include <cups/cups.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string DestinationName(const cups_dest_t& dest) {
  std::string name = dest.name;
  if (dest.instance != nullptr) name += std::string("/") + dest.instance;
  return name;
}

// "Office/duplex" into the printer and the instance CUPS takes.
void SplitName(const std::string& name, std::string* printer, std::string* instance) {
  // Without a slash, npos makes substr take the whole name and the instance stays empty.
  const size_t slash = name.find('/');
  *printer = name.substr(0, slash);
  *instance = slash == std::string::npos ? "" : name.substr(slash + 1);
}

}  // namespace

std::vector<Printers::Destination> Printers::List() {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::vector<Destination> list;
  for (int i = 0; i < count; ++i) {
    const char* info = cupsGetOption("printer-info", dests[i].num_options, dests[i].options);
    // The strings are copied into the list, since info and the names point into memory that
    // cupsFreeDests releases.
    list.push_back({DestinationName(dests[i]), info != nullptr ? info : "", dests[i].is_default != 0});
  }
  cupsFreeDests(count, dests);
  return list;
}

std::string Printers::DefaultName() {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  // Null for both name and instance asks for the default. The result points into dests, so its
  // name is copied before the free.
  const cups_dest_t* chosen = cupsGetDest(nullptr, nullptr, count, dests);
  const std::string name = chosen != nullptr ? DestinationName(*chosen) : "";
  cupsFreeDests(count, dests);
  return name;
}

int Printers::PrintPdf(const std::string& destination, const std::string& pdfPath, const std::string& title,
                       std::string* reason) {
  // Checked before CUPS is contacted, so an unreadable file is reported with the system's own
  // error.
  if (access(pdfPath.c_str(), R_OK) != 0) {
    *reason = pdfPath + ": " + strerror(errno);
    return 0;
  }
  std::string printer, instance;
  SplitName(destination, &printer, &instance);
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  // CUPS marks a plain printer by a null instance, not an empty one. With no destinations at all
  // the result is null too, and the caller is told there is no such printer.
  cups_dest_t* dest = cupsGetDest(printer.c_str(), instance.empty() ? nullptr : instance.c_str(), count, dests);
  if (dest == nullptr) {
    cupsFreeDests(count, dests);
    *reason = "There is no printer named " + destination + ".";
    return 0;
  }
  // The instance's saved options (copies, sides) go with the job.
  cups_option_t* options = nullptr;
  int optionCount = 0;
  for (int i = 0; i < dest->num_options; ++i) {
    // Adding may move the array and returns the new count, so both are carried from one round to
    // the next.
    optionCount = cupsAddOption(dest->options[i].name, dest->options[i].value, optionCount, &options);
  }
  const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.c_str(), pdfPath.c_str(), title.c_str(), optionCount,
                                 options);
  cupsFreeOptions(optionCount, options);
  cupsFreeDests(count, dests);
  // Job id 0 means failure; otherwise *reason is left alone.
  if (job == 0) *reason = std::string("The printer ") + destination + " refused the job: " + cupsLastErrorString();
  return job;
}

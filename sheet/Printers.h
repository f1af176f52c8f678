// Printers: the CUPS destinations this user can print to, and a PDF sent to
// one of them as a print job. The server is the one CUPS itself picks
// (CUPS_SERVER, ~/.cups/client.conf, /etc/cups/client.conf, else the local
// scheduler). No printer at all, or no server running, is a normal answer:
// an empty list.
#ifndef TAVLEN_SHEET_PRINTERS_H
#define TAVLEN_SHEET_PRINTERS_H

#include <string>
#include <vector>

class Printers {
public:
  struct Destination {
    std::string name;          // "Office", or "Office/duplex" for an instance
    std::string description;   // the printer-info the administrator gave, may be empty
    bool isDefault;
  };

  // Every destination, in the server's order.
  static std::vector<Destination> List();
  // The default destination's name; empty when there is none.
  static std::string DefaultName();
  // Sends the PDF file to the destination under the job title; the job's id,
  // or 0 with a reason (the scheduler's own words when it refused).
  static int PrintPdf(const std::string& destination, const std::string& pdfPath,
                      const std::string& title, std::string* reason);
};

#endif

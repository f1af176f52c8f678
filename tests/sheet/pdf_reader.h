// The sheet as a reader meets it: poppler's command-line tools run on a PDF,
// and small files and folders for the tests that make one.
#ifndef TAVLEN_TESTS_SHEET_PDF_READER_H
#define TAVLEN_TESTS_SHEET_PDF_READER_H

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// A command's standard output (its standard error goes to the test's).
inline std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

inline std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// pdftotext's text, pages ended by form feeds; with layout, the page's
// columns kept side by side.
inline std::string PdfText(const std::string& pdf, bool layout = false) {
  return RunCommand(std::string("pdftotext -enc UTF-8 ") + (layout ? "-layout " : "") + Quoted(pdf) + " -");
}

// The text of each page.
inline std::vector<std::string> PdfPages(const std::string& pdf, bool layout = false) {
  std::vector<std::string> pages;
  std::istringstream text(PdfText(pdf, layout));
  std::string page;
  while (std::getline(text, page, '\f')) pages.push_back(page);
  if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos) pages.pop_back();
  return pages;
}

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// One pdfinfo field ("Pages", "Page size"), its value trimmed.
inline std::string PdfInfo(const std::string& pdf, const std::string& field) {
  for (const std::string& line : SplitLines(RunCommand("pdfinfo " + Quoted(pdf)))) {
    if (line.compare(0, field.size() + 1, field + ":") != 0) continue;
    const size_t value = line.find_first_not_of(' ', field.size() + 1);
    return value == std::string::npos ? "" : line.substr(value);
  }
  return "";
}

struct PdfFont {
  std::string name, type;
  bool embedded;
};

// pdffonts' table: the name, the type, and the "emb" column.
inline std::vector<PdfFont> PdfFonts(const std::string& pdf) {
  std::vector<PdfFont> fonts;
  const std::vector<std::string> lines = SplitLines(RunCommand("pdffonts " + Quoted(pdf)));
  if (lines.size() < 2) return fonts;
  // Columns are placed by the dashes of the second line.
  const std::string& rule = lines[1];
  std::vector<size_t> starts{0};
  for (size_t i = 1; i < rule.size(); ++i) {
    if (rule[i - 1] == ' ' && rule[i] == '-') starts.push_back(i);
  }
  auto column = [&](const std::string& line, size_t k) {
    const size_t end = k + 1 < starts.size() ? starts[k + 1] : line.size();
    std::string cell = line.substr(starts[k], end - starts[k]);
    cell.erase(cell.find_last_not_of(' ') + 1);
    return cell;
  };
  for (size_t i = 2; i < lines.size(); ++i) fonts.push_back({column(lines[i], 0), column(lines[i], 1), column(lines[i], 3) == "yes"});
  return fonts;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

// A folder in /tmp, removed with what it holds when the object goes.
class TempFolder {
public:
  TempFolder() {
    char name[] = "/tmp/tavlen-sheet-XXXXXX";
    if (mkdtemp(name) == nullptr) abort();
    path_ = name;
  }
  ~TempFolder() { RunCommand("rm -rf " + Quoted(path_)); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string Path(const std::string& name) const { return path_ + "/" + name; }
  // The names in the folder, . and .. left out.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    if (DIR* dir = opendir(path_.c_str())) {
      while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      closedir(dir);
    }
    return names;
  }

private:
  std::string path_;
};

// What tests/cups.sh wrote to its folder: "skip" (why it could not start),
// "server" (for CUPS_SERVER), "pdf-out" (cups-pdf's output folder); "" when
// it wrote nothing.
inline std::string CupsFixtureValue(const std::string& dir, const std::string& name) {
  std::string text = ReadFile(dir + "/" + name);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// The file cups-pdf made in its output folder for a job of that title (it
// names files after the title), or "" when none came within a minute.
inline std::string WaitForPrintedPdf(const std::string& outFolder, const std::string& title) {
  for (int tries = 0; tries < 600; ++tries) {
    for (const std::string& name : SplitLines(RunCommand("ls " + Quoted(outFolder) + " 2>/dev/null"))) {
      if (name.find(title) == std::string::npos) continue;
      const std::string path = outFolder + "/" + name;
      // cups-pdf writes the file and then sets its owner and mode; its end
      // shows when a PDF reader takes it.
      if (PdfInfo(path, "Pages") != "") return path;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return "";
}

// A lyrics document's text.
inline std::string Document(const std::string& original, const std::string& parody) {
  return "<ORIGINAL>\n" + original + "</ORIGINAL>\n<PARODY>\n" + parody + "</PARODY>\n";
}

#endif

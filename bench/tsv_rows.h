// The corpora's rows: one record a line, fields between tabs.
#ifndef TAVLEN_BENCH_TSV_ROWS_H
#define TAVLEN_BENCH_TSV_ROWS_H

#include <string>
#include <vector>

inline std::vector<std::string> SplitAtTabs(const std::string& row) {
  std::vector<std::string> fields(1);
  for (char c : row) {
    if (c == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

#endif

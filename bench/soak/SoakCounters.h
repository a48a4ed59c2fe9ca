#pragma once

#include <cstdint>
#include <map>
#include <string>

// Named totals that one soak process keeps and the supervisor adds up over the processes of a
// run. A name that starts with "max_" holds a largest value: raise() keeps the larger, and
// merging takes the larger instead of the sum.
class SoakCounters {
public:
    void add(const std::string& name, std::int64_t amount = 1);
    void raise(const std::string& name, std::int64_t value);
    std::int64_t get(const std::string& name) const;
    bool has(const std::string& name) const { return values_.count(name) != 0; }
    void merge(const SoakCounters& other);

    // One line of "name=value" pairs, and back; names hold no blanks or '='.
    std::string toLine() const;
    static SoakCounters fromLine(const std::string& line);

private:
    std::map<std::string, std::int64_t> values_;
};

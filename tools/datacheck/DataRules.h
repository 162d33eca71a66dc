#pragma once
#include <cstddef>
#include <vector>

#include "DataCheck.h"

// The rules that the loaders cannot see: a loader fills a member the file leaves out with the
// code default, and takes any number of the right type. Each rule is one row of a table below,
// read against the files as written (not as loaded). A path names members from a record of a
// kind: "a.b" is member b of member a, "a[]" every element of list a.
//
// The kind of a record is its "$type" (a configuration asset, or a component of a template or a
// scene), "TroopStats" for the stats file of a troop, monster or god, "CastleStats" for any other
// stats file under Units/.
namespace datarules {

// Every record the path leads to must carry these members.
struct Members {
    const char* kind;
    const char* records;  // "" for the record itself
    std::vector<const char*> members;
};

// Every number the path leads to lies within lo..hi (above lo, when loOpen).
struct Range {
    const char* kind;
    const char* path;
    double lo;
    double hi;
    const char* what;
    bool loOpen = false;
};

// Every list the path leads to holds lo..hi entries.
struct Size {
    const char* kind;
    const char* path;
    std::size_t lo;
    std::size_t hi;
    const char* why;
};

// A text member that holds a localization term: every language table must have it.
struct Term {
    const char* kind;
    const char* path;
};

const std::vector<Members>& MemberRules();
const std::vector<Range>& RangeRules();
const std::vector<Size>& SizeRules();
const std::vector<Term>& TermRules();

// Applies every rule to the data under the current resources root, and checks that every term
// the data names, or the game builds from it, exists in every language table.
void Check(std::vector<DataCheck::Problem>& out);

}  // namespace datarules

// Splitting structured stored values into fields and bracketed groups. Positions and
// field numbers count from 0; lengths count bytes.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rilvex {

// The n-th field of the text split at `separator`; empty fields count, and a field
// beyond the last (or a negative n) is the empty text.
std::string FieldAt(std::string_view text, char separator, int n);

// All fields of the text at `separator` as views into it, in `fields` (cleared first):
// FieldAt(text, separator, n) is fields[n], and FieldCount is fields.size(). For the
// readers, which look at several fields of millions of lines.
void SplitFields(std::string_view text, char separator, std::vector<std::string_view>& fields);

// The first fields of the text at `separator`, as SplitFields gives them, into `fields`:
// as many as there are, at most fields.size(). Returns the number of fields, or
// fields.size() + 1 when there are more. For readers that look only at leading fields.
std::size_t SplitFirstFields(std::string_view text, char separator,
                             std::span<std::string_view> fields);

// The same with a separator of several characters. An empty separator never splits.
std::string FieldAtSeparator(std::string_view text, std::string_view separator, int n);

// Number of (non-overlapping) separators plus 1.
int FieldCount(std::string_view text, std::string_view separator);

// The text between the n-th opening string that has a closing string after it and the
// first closing string after that. Each search for the next opening string starts one
// character after the previous one, so groups may nest: "[a[b]c]" gives "a[b", then "b".
std::string GroupAt(std::string_view text, std::string_view open, std::string_view close, int n);

// Every group GroupAt gives for n = 0, 1, ..., in one pass: a list of 100,000 groups
// is not searched from its start for each of them.
std::vector<std::string_view> AllGroups(std::string_view text, std::string_view open,
                                        std::string_view close);

}  // namespace rilvex

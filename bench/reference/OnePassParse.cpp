// The yardstick for the import of a "Datum:" columns file: one plain pass over the bytes
// that turns the same fields into 32-byte records, without anything of the program
// (no line list, no header, no checks beyond what the pass needs). Times read + parse
// and mmap + parse, best of RUNS, in milliseconds.
//   rilvex_reference_parse FILE [RUNS]
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The comment text is not copied: offset and size point into the file's bytes, so a record's
// comment can be read only while those bytes exist. The 32-bit offset covers files below 4 GiB.
struct Record {
  int station;  // dm
  int value;    // 0.1 mm
  int width;    // cm
  int limit;    // 0.1 mm
  double speed;
  std::uint32_t commentAt;  // offset of the comment in the file
  std::uint32_t commentSize;
};
// Four ints, one double and two 32-bit numbers fill 16 + 8 + 8 bytes without padding; a new field
// would change the memory cost the pass is measured with.
static_assert(sizeof(Record) == 32);

// Indexed by the number of fraction digits. Powers of ten up to 1e15 are exact in a double, so the
// division in Number adds a single rounding.
constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Digits, an optional "," or "." and digits; stops at anything else.
double Number(const char*& p, const char* end) {
  bool negative = p < end && *p == '-';
  if (negative) ++p;
  // Digits on both sides of the separator go into one integer, which is scaled at the end: "-0,75"
  // gives m = 75 and fraction = 2, hence -0.75. Without any digit the result is 0.
  std::uint64_t m = 0;
  int digits = 0, fraction = 0;
  // The unsigned cast lets one comparison test both ends of the range: a character below '0' wraps
  // to a large value, as a space does to 240.
  while (p < end && static_cast<unsigned char>(*p - '0') < 10)
    m = m * 10 + unsigned(*p++ - '0'), ++digits;
  if (p < end && (*p == ',' || *p == '.')) {
    ++p;
    while (p < end && static_cast<unsigned char>(*p - '0') < 10)
      m = m * 10 + unsigned(*p++ - '0'), ++fraction;
  }
  // The cap keeps the index inside the 16 entries of the table.
  const double v = static_cast<double>(m) / kPowers[std::min(fraction, 15)];
  return negative ? -v : v;
}

// Returns the position of the separator or line end itself, not the one after it; callers step
// over it.
const char* NextField(const char* p, const char* end) {
  while (p < end && *p != ';' && *p != '\n' && *p != '\r') ++p;
  return p;
}

// Lines that start with a digit, or with a minus and a digit, are data; the rest, such as a
// header, are passed over. A data line either adds a record or, if it repeats the station of the
// last one, sets that record's comment. The returned sum depends on every record, so the parsing
// cannot be optimised away.
std::uint64_t Parse(const char* data, std::size_t size, std::vector<Record>& out) {
  out.clear();
  const char* p = data;
  const char* const end = data + size;
  double previous = -9999999.0;
  while (p < end) {
    const char* eol =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    // The last line may lack its newline.
    if (!eol) eol = end;
    const char* lineEnd = eol > p && eol[-1] == '\r' ? eol - 1 : eol;
    const bool record =
        p < lineEnd &&
        ((*p >= '0' && *p <= '9') || (*p == '-' && p + 1 < lineEnd && p[1] >= '0' && p[1] <= '9'));
    if (record) {
      const char* q = p;
      const double s = Number(q, lineEnd);
      q = NextField(q, lineEnd);
      // Comparing doubles exactly works here, because equal digits go through the same arithmetic
      // in Number. After a record at 12,3 a line "12,3;text" adds no record but makes "text" that
      // record's comment.
      if (s == previous && q < lineEnd) {
        if (!out.empty()) {
          const char* c = q + 1;
          out.back().commentAt = static_cast<std::uint32_t>(c - data);
          out.back().commentSize = static_cast<std::uint32_t>(NextField(c, lineEnd) - c);
        }
      } else {
        double f[5] = {};
        int n = 0;
        for (; n < 5 && q < lineEnd; ++n) {
          // q stands on the separator before the field. NextField below then skips whatever Number
          // left unread in it.
          ++q;
          f[n] = Number(q, lineEnd);
          q = NextField(q, lineEnd);
        }
        // A line with fewer than five fields after the station is dropped and leaves previous
        // alone: "12,3;0,5;80" stops at n = 2.
        if (n == 5) {
          const char* c = q < lineEnd ? q + 1 : q;
          const char* ce = NextField(c, lineEnd);
          // Rounds instead of truncating, since decimal fractions are rarely exact: 0.29 * 100 is
          // slightly below 29 and would become 28. The fifth field, f[4], is required but not
          // stored.
          out.push_back(
              {static_cast<int>(std::lround(s * 10)), static_cast<int>(std::lround(f[0] * 10)),
               static_cast<int>(std::lround(f[2] * 100)), static_cast<int>(std::lround(f[3] * 10)),
               f[1], static_cast<std::uint32_t>(c - data), static_cast<std::uint32_t>(ce - c)});
          previous = s;
        }
      }
    }
    p = eol + 1;
  }
  std::uint64_t sum = 0;
  for (const Record& r : out)
    sum += static_cast<std::uint64_t>(r.station) + static_cast<unsigned>(r.value) + r.commentSize;
  return sum;
}

double Seconds(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [RUNS]\n", argv[0]);
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  // Start values in seconds, far above a real run, so the first run replaces them.
  double bestRead = 1e9, bestMap = 1e9;
  std::uint64_t check = 0;
  std::size_t records = 0;
  for (int run = 0; run < runs; ++run) {
    {
      const auto start = std::chrono::steady_clock::now();
      const int fd = open(argv[1], O_RDONLY);
      if (fd < 0) return 2;
      struct stat st {};
      fstat(fd, &st);
      std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
      std::size_t got = 0;
      // read may deliver less than asked for, so it is repeated until the buffer is full, the file
      // ends or an error occurs. Only the bytes received are parsed.
      while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
      }
      close(fd);
      std::vector<Record> out;
      check += Parse(bytes.data(), got, out);
      records = out.size();
      bestRead = std::min(bestRead, Seconds(start));
    }
    {
      const auto start = std::chrono::steady_clock::now();
      const int fd = open(argv[1], O_RDONLY);
      if (fd < 0) return 2;
      struct stat st {};
      fstat(fd, &st);
      const auto size = static_cast<std::size_t>(st.st_size);
      // mmap rejects a length of zero, so an empty file keeps a null pointer and Parse's loop
      // never runs. MAP_POPULATE loads the pages during the call instead of by faults during the
      // parse.
      void* map =
          size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0) : nullptr;
      // The mapping stays valid after its descriptor is closed.
      close(fd);
      if (map == MAP_FAILED) return 2;
      std::vector<Record> out;
      check += Parse(static_cast<const char*>(map), size, out);
      if (map) munmap(map, size);
      // Taken after munmap, so this time includes releasing the mapping, whereas the read
      // variant's time ends before its buffer is freed.
      bestMap = std::min(bestMap, Seconds(start));
    }
  }
  std::printf("records %zu  read+parse %.1f ms  mmap+parse %.1f ms  (check %llu)\n", records,
              bestRead * 1e3, bestMap * 1e3, static_cast<unsigned long long>(check % 1000));
  return 0;
}

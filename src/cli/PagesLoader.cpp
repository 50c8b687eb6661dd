// The program's side of the pages library: found relative to the program's own file,
// loaded once, and the page writers forwarded to it.
#include "PagesLibrary.h"

#ifndef RILVEX_PAGES_LINKED
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>
#endif

namespace rilvex {

namespace {

#ifdef RILVEX_PAGES_LINKED
// Linked into the program: nothing to load.
const PagesLibrary* Loaded(QString*) { return RilvexPagesLibrary(); }
#else

std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  const std::string self(path, static_cast<std::size_t>(n));
  const std::size_t slash = self.rfind('/');
  return slash == std::string::npos ? "." : self.substr(0, slash);
}

const PagesLibrary* Loaded(QString* error) {
  static QString failure;
  static const PagesLibrary* const library = [] () -> const PagesLibrary* {
    const std::string path = ProgramFolder() + "/../lib/rilvex/" RILVEX_PAGES_FILE;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      failure = QString::fromLocal8Bit(dlerror());
      return nullptr;
    }
    const auto entry =
        reinterpret_cast<const PagesLibrary* (*)()>(dlsym(handle, RILVEX_PAGES_ENTRY));
    if (!entry) {
      failure = QString::fromLocal8Bit(dlerror());
      return nullptr;
    }
    return entry();
  }();
  if (!library && error) *error = failure;
  return library;
}
#endif

}  // namespace

const PagesLibrary* LoadPagesLibrary(QString& error) { return Loaded(&error); }

#ifndef RILVEX_PAGES_LINKED
// Linked in, the page writers are PageOutput's own.

int WriteDiagramPages(CRilvexDoc& doc, const DiagramOutput& output, Prompts& prompts,
                      QString& error) {
  const PagesLibrary* library = Loaded(&error);
  return library ? library->writeDiagramPages(doc, output, prompts, error) : -1;
}

int WriteEvaluationPages(CRilvexDoc& doc, const QString& pdf, const QString& pngDir,
                         QString& error, bool pdfa) {
  const PagesLibrary* library = Loaded(&error);
  return library ? library->writeEvaluationPages(doc, pdf, pngDir, error, pdfa) : -1;
}

#endif

}  // namespace rilvex

// The program's side of the pages library: found relative to the program's own file,
// loaded once, and the page writers forwarded to it.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "PagesLibrary.h"

namespace rilvex {

namespace {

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

}  // namespace

const PagesLibrary* LoadPagesLibrary(QString& error) { return Loaded(&error); }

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

}  // namespace rilvex

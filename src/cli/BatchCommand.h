// One command of rilvex-batch ("rilvex-batch NAME ARGS…"). Each command parses its own
// arguments; the table in main.cpp lists them in the order the usage shows.
#pragma once

#include <QString>
#include <QStringList>

namespace rilvex {

struct BatchCommand {
  QString name;
  QString summary;
  // Gets the command's name and its arguments; returns the exit code.
  int (*run)(const QStringList& arguments);
};

}  // namespace rilvex

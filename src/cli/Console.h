#pragma once
// The tool's output: results on stdout, messages and errors on stderr, each flushed at
// once so that the lines keep their order when both go to one terminal or file.
#include <QString>

namespace console {

void Out(const QString& text);
void Err(const QString& text);

}  // namespace console

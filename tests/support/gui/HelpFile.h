#pragma once
// A started program's help file replaced by a test's own text. The program reads its
// help file each time it opens a topic, so the topics are there from the next one on.

#include <QByteArray>
#include <QFile>
#include <QString>

#include "shell/Program.h"

namespace quillamet::testing {

// False when the program has not settled on a help file yet or the file cannot be
// written.
inline bool UseHelpText(shell::Program& program, const QByteArray& text) {
    const QString path = program.help().helpFilePath();
    if (path.isEmpty()) return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// The help file that ships with the program, for tests of its topics.
inline bool UseHelpFile(shell::Program& program, const QString& helpFile) {
    QFile file(helpFile);
    return file.open(QIODevice::ReadOnly) && UseHelpText(program, file.readAll());
}

}  // namespace quillamet::testing

#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace crossfuzz {

// Sets up what every reader needs once: a Qt application (offscreen), a
// data folder of its own in a temporary folder, quiet logging.
void initialize(int* argc, char*** argv);

// The fuzzer's input as bytes.
inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A file in the data folder holding `content`, written anew for each input
// (the readers of databases and archives read files).
QString writeInput(const QString& name, const QByteArray& content);

// The data folder, emptied of everything but its settings file.
QString dataFolder();
void resetDataFolder();

} // namespace crossfuzz

// Every harness defines this: one reader run on one input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

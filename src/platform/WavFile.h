#pragma once

#include <QString>

namespace platform {

// Whether a file is a RIFF/WAVE file with a format chunk and sound data
// inside it. A file cut short, or not a WAV file at all, is not: the audio
// library may wait on such a file for ever without reporting an error.
bool isWavFile(const QString &path);

} // namespace platform

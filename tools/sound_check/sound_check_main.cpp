// sound_check RECORDING RATE LOG UNTIL [LENGTH_SHARE ONSET_SECONDS]: compares
// a recording of the speaker (raw 32-bit float mono samples, as SDL's disk
// audio writes them) with the sound log of the same run, up to the log's
// notes that end by UNTIL. A device whose pace wanders (a file writer on a
// busy machine) may be given a share of each note's length and a wider onset
// tolerance. Prints each fault and exits 1 if there is one.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "tools/sound_check/note_analysis.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: sound_check RECORDING RATE LOG UNTIL [LENGTH_SHARE ONSET_SECONDS]\n";
    return 2;
  }
  std::ifstream raw(argv[1], std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(samples.size() * sizeof(float)),
            reinterpret_cast<char*>(samples.data()));
  const double rate = std::atof(argv[2]);
  std::ifstream logFile(argv[3]);
  if (!raw || !logFile || rate <= 0) {
    std::cerr << "sound_check: cannot read " << argv[1] << " or " << argv[3] << "\n";
    return 2;
  }
  const std::vector<sound_check::LoggedNote> logged = sound_check::readLog(logFile);
  const double until = argc > 4 ? std::atof(argv[4]) : 1e9;
  sound_check::Tolerance tolerance;
  if (argc > 6) {
    tolerance.lengthShare = std::atof(argv[5]);
    tolerance.onset = std::atof(argv[6]);
  }
  const std::vector<sound_check::Note> heard = sound_check::findNotes(samples, rate, 0.25);
  std::printf("%zu samples (%.2f s), %zu notes heard, %zu logged\n", samples.size(),
              static_cast<double>(samples.size()) / rate, heard.size(), logged.size());
  const auto faults = sound_check::compare(heard, logged, until, tolerance);
  for (const std::string& fault : faults) std::printf("FAULT %s\n", fault.c_str());
  return faults.empty() ? 0 : 1;
}

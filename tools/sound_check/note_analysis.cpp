#include "tools/sound_check/note_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace sound_check {
namespace {

// Rising zero crossings, to a fraction of a sample, where the wave has been
// well below zero since the last one.
std::vector<double> risingCrossings(std::span<const float> samples, std::size_t from, std::size_t to, float low) {
  std::vector<double> crossings;
  bool armed = false;
  for (std::size_t i = from + 1; i < to; ++i) {
    if (samples[i] < -low) armed = true;
    if (armed && samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
      const double fraction = samples[i - 1] / static_cast<double>(samples[i - 1] - samples[i]);
      crossings.push_back(static_cast<double>(i - 1) + fraction);
      armed = false;
    }
  }
  return crossings;
}

// Where a wave of period p1 became one of period p2 between crossings a and
// b: the phase goes round exactly once from a to b.
double changeBetween(double a, double b, double p1, double p2) {
  if (std::abs(1.0 / p1 - 1.0 / p2) < 1e-12) return (a + b) / 2;
  const double at = (1.0 + a / p1 - b / p2) / (1.0 / p1 - 1.0 / p2);
  return std::clamp(at, a, b);
}

// The notes of one stretch of sound: split where the period changes.
void splitByPitch(const std::vector<double>& crossings, double begin, double end, double rate, std::vector<Note>& out) {
  if (crossings.size() < 3) return;
  std::vector<double> periods;
  for (std::size_t i = 1; i < crossings.size(); ++i) periods.push_back(crossings[i] - crossings[i - 1]);
  // Runs of periods alike within 2%.
  struct Span {
    std::size_t first, last;  // periods first..last
    double mean = 0.0;
  };
  std::vector<Span> runs;
  for (std::size_t i = 0; i < periods.size(); ++i) {
    if (!runs.empty() && std::abs(periods[i] / runs.back().mean - 1.0) < 0.02) {
      Span& run = runs.back();
      run.last = i;
      run.mean = (crossings[i + 1] - crossings[run.first]) / static_cast<double>(i + 1 - run.first);
    } else {
      runs.push_back(Span{i, i, periods[i]});
    }
  }
  // A single period between two runs is the change from one to the other.
  std::vector<Span> notes;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const bool bridge = runs[r].first == runs[r].last && r > 0 && r + 1 < runs.size();
    if (!bridge) notes.push_back(runs[r]);
  }
  double noteBegin = begin;
  for (std::size_t n = 0; n < notes.size(); ++n) {
    double noteEnd = end;
    if (n + 1 < notes.size()) {
      const double a = crossings[notes[n].last + 1];
      const double b = crossings[notes[n + 1].first];
      // Across a bridging period the phase tells where the pitch changed;
      // runs that meet changed at their shared crossing.
      noteEnd = b > a ? changeBetween(a, b, notes[n].mean, notes[n + 1].mean) : a;
    }
    out.push_back(Note{noteBegin / rate, (noteEnd - noteBegin) / rate, rate / notes[n].mean});
    noteBegin = noteEnd;
  }
}

}  // namespace

std::vector<Note> findNotes(std::span<const float> samples, double sampleRate, double amplitude) {
  const auto level = static_cast<float>(amplitude / 2);
  // A sample counts as sounding at half the full level: the ramps on and off
  // pass it half-way through, so the stretch keeps the note's length. The
  // wave's own edges dip below it for a sample or two.
  const auto edgeSamples = static_cast<std::size_t>(sampleRate * 0.0003);
  std::vector<Note> notes;
  std::size_t i = 0;
  while (i < samples.size()) {
    while (i < samples.size() && std::abs(samples[i]) <= level) ++i;
    if (i >= samples.size()) break;
    const std::size_t first = i;
    std::size_t last = i;
    while (i < samples.size() && i - last <= edgeSamples) {
      if (std::abs(samples[i]) > level) last = i;
      ++i;
    }
    const std::size_t from = first > 0 ? first - 1 : 0;
    // Interpolated to where the level was crossed.
    const double begin =
        static_cast<double>(first) -
        (std::abs(samples[first]) - level) / std::max(1e-9f, std::abs(samples[first]) - std::abs(samples[from]));
    const double end = static_cast<double>(last) + 1.0;
    splitByPitch(risingCrossings(samples, from, std::min(samples.size(), last + 2), level / 2), begin, end, sampleRate,
                 notes);
    i = last + 1;
  }
  return notes;
}

std::vector<LoggedNote> readLog(std::istream& in) {
  std::vector<LoggedNote> notes;
  LoggedNote note;
  while (in >> note.start >> note.frequencyHz >> note.seconds) notes.push_back(note);
  return notes;
}

std::vector<std::string> compare(const std::vector<Note>& heard, const std::vector<LoggedNote>& logged, double until,
                                 const Tolerance& tolerance) {
  std::vector<std::string> faults;
  const auto say = [&faults](const char* format, auto... values) {
    char line[256];
    std::snprintf(line, sizeof line, format, values...);
    faults.emplace_back(line);
  };
  std::vector<LoggedNote> wanted;
  for (const LoggedNote& note : logged)
    if (note.start + note.seconds <= until) wanted.push_back(note);
  if (heard.size() < wanted.size()) say("%zu notes heard where the log has %zu", heard.size(), wanted.size());
  const std::size_t count = std::min(heard.size(), wanted.size());
  constexpr double kTimerHz = 1193182.0;
  for (std::size_t i = 0; i < count; ++i) {
    const LoggedNote& want = wanted[i];
    const Note& got = heard[i];
    const double pitch = kTimerHz / std::round(kTimerHz / want.frequencyHz);
    if (std::abs(got.frequencyHz / pitch - 1.0) > tolerance.pitch) {
      say("note %zu at %.3f s: %.1f Hz heard, %.1f Hz logged", i, want.start, got.frequencyHz, pitch);
      continue;
    }
    // The device's time around this note: a line through the onsets of the
    // notes within two seconds of it.
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t j = 0; j < count; ++j) {
      if (std::abs(wanted[j].start - want.start) > 2.0) continue;
      const double x = wanted[j].start - want.start, y = heard[j].start - got.start;
      n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    const double spread = sxx - sx * sx / n;
    const double scale = n >= 3 && spread > 0 ? (sxy - sx * sy / n) / spread : 1.0;
    const double offset = (sy - scale * sx) / n;
    const double length = got.seconds / scale;
    const double allowed = (want.start < tolerance.settledAfter ? tolerance.settlingLength : tolerance.length) +
                           tolerance.lengthShare * want.seconds;
    if (std::abs(length - want.seconds) > allowed)
      say("note %zu at %.3f s (%d Hz): sounded %.4f s, logged %.4f s", i, want.start, want.frequencyHz, length,
          want.seconds);
    if (std::abs(offset) > (want.start < tolerance.settledAfter ? tolerance.settlingOnset : tolerance.onset))
      say("note %zu at %.3f s (%d Hz): starts %.4f s off its neighbours' time", i, want.start, want.frequencyHz,
          offset);
  }
  return faults;
}

}  // namespace sound_check

/*
 * Checks the Speaker's timeline of sound events, using times passed in as plain numbers of console
 * seconds, so no clock or device takes part. Each test builds its own Speaker, schedules events on
 * it and then asks what is pending, when room comes, what overlaps a span or what was logged.
 * Scheduling, pruning and stopping change what later queries return, so the order of calls within
 * a test matters. The log and the listener receive the same events by separate routes.
 */
#include "console/speaker.h"

#include <gtest/gtest.h>

#include <sstream>

namespace console {
namespace {

// Sounds for seven eighths of its length: one second gives 0.8750 in the log, while the event
// still occupies the timeline for the full second.
SoundEvent background(double start, double seconds, int frequencyHz = 440) {
  return SoundEvent{start, seconds, seconds * 7 / 8, frequencyHz, true};
}

SoundEvent foreground(double start, double seconds, int frequencyHz = 440) {
  return SoundEvent{start, seconds, seconds, frequencyHz, false};
}

std::string logOf(const Speaker& speaker) {
  std::ostringstream out;
  speaker.writeLog(out);
  return out.str();
}

TEST(Speaker, PendingCountsBackgroundEventsNotYetEnded) {
  Speaker speaker;
  EXPECT_EQ(speaker.pendingBackground(0.0), 0);
  speaker.schedule(foreground(0.0, 1.0));
  speaker.schedule(background(1.0, 0.5));
  speaker.schedule(background(1.5, 0.5, 0));  // a rest is an entry too
  speaker.schedule(background(2.0, 0.5));
  // The foreground event also runs at this moment, yet only the three background entries count.
  EXPECT_EQ(speaker.pendingBackground(0.0), 3);
  EXPECT_EQ(speaker.pendingBackground(1.25), 3);  // the one playing counts
  // An end is exclusive: the entry lasting from 1.0 to 1.5 is no longer pending at exactly 1.5.
  EXPECT_EQ(speaker.pendingBackground(1.5), 2);
  EXPECT_EQ(speaker.pendingBackground(2.49), 1);
  EXPECT_EQ(speaker.pendingBackground(2.5), 0);
  EXPECT_DOUBLE_EQ(speaker.busyUntil(), 2.5);
}

TEST(Speaker, RoomComesWhenTheFirstOfAFullQueueEnds) {
  Speaker speaker;
  EXPECT_DOUBLE_EQ(speaker.roomAt(3.0, 32), 3.0);
  // Quarter seconds are exact in binary, so the ends 1.25, 1.5 and so on up to 9.0 carry no
  // rounding into the comparisons.
  for (int i = 0; i < 32; ++i) speaker.schedule(background(1.0 + 0.25 * i, 0.25));
  EXPECT_EQ(speaker.pendingBackground(1.0), 32);
  EXPECT_DOUBLE_EQ(speaker.roomAt(1.0, 32), 1.25);
  EXPECT_DOUBLE_EQ(speaker.roomAt(0.0, 32), 1.25);  // full before it starts, too
  EXPECT_DOUBLE_EQ(speaker.roomAt(1.1, 33), 1.1);   // room already
  EXPECT_DOUBLE_EQ(speaker.roomAt(2.0, 32), 2.0);   // four have played
  // Room under a limit of 30 means at most 29 pending, so three of the 32 must end first: 1.0 + 3
  // * 0.25 = 1.75.
  EXPECT_DOUBLE_EQ(speaker.roomAt(1.0, 30), 1.75);
  EXPECT_DOUBLE_EQ(speaker.roomAt(1.0, 1), 9.0);  // only when all have played
  EXPECT_DOUBLE_EQ(speaker.roomAt(1.0, 0), 9.0);  // no queue is a queue of one
  // The two queries must agree at the boundary: at the returned 1.25 the first entry already
  // counts as ended.
  EXPECT_EQ(speaker.pendingBackground(speaker.roomAt(1.0, 32)), 31);
}

TEST(Speaker, ForegroundEventsTakeNoRoomInTheQueue) {
  Speaker speaker;
  for (int i = 0; i < 2; ++i) speaker.schedule(background(i, 1.0));
  speaker.schedule(foreground(2.0, 5.0));
  EXPECT_DOUBLE_EQ(speaker.roomAt(0.0, 2), 1.0);
  // Two background entries leave room under a limit of three at once; counting the foreground
  // event would give 1.0 instead.
  EXPECT_DOUBLE_EQ(speaker.roomAt(0.0, 3), 0.0);
}

TEST(Speaker, PruneForgetsEndedEventsButNotTheLogOrTheEnd) {
  Speaker speaker;
  speaker.enableLog();
  for (int i = 0; i < 4; ++i) speaker.schedule(background(i, 1.0));
  speaker.prune(2.5);
  // Events ending at 1.0 and 2.0 are gone, but the one running from 2.0 to 3.0 is still playing at
  // 2.5 and must stay whole.
  EXPECT_EQ(speaker.eventsBetween(0.0, 10.0), (std::vector<SoundEvent>{background(2, 1.0), background(3, 1.0)}));
  EXPECT_EQ(speaker.pendingBackground(2.5), 2);
  EXPECT_DOUBLE_EQ(speaker.busyUntil(), 4.0);
  speaker.prune(100.0);
  EXPECT_TRUE(speaker.eventsBetween(0.0, 100.0).empty());
  // The end outlives the events it came from, so it can't be worked out from the remaining
  // timeline alone.
  EXPECT_DOUBLE_EQ(speaker.busyUntil(), 4.0);
  EXPECT_DOUBLE_EQ(speaker.roomAt(100.0, 1), 100.0);
  EXPECT_EQ(logOf(speaker),
            "0.000\t440\t0.8750\n"
            "1.000\t440\t0.8750\n"
            "2.000\t440\t0.8750\n"
            "3.000\t440\t0.8750\n");
}

TEST(Speaker, EventsBetweenTakesThoseOverlappingTheSpan) {
  Speaker speaker;
  speaker.schedule(foreground(0.0, 1.0, 100));
  speaker.schedule(foreground(1.0, 1.0, 200));
  speaker.schedule(foreground(2.0, 1.0, 300));
  const auto frequencies = [&](double from, double to) {
    std::vector<int> found;
    for (const SoundEvent& event : speaker.eventsBetween(from, to)) found.push_back(event.frequencyHz);
    return found;
  };
  // The span is open at both ends for touching events: the one ending at 1.0 and the one starting
  // at 2.0 are left out.
  EXPECT_EQ(frequencies(1.0, 2.0), std::vector<int>{200});
  EXPECT_EQ(frequencies(0.5, 1.5), (std::vector<int>{100, 200}));
  EXPECT_EQ(frequencies(2.999, 4.0), std::vector<int>{300});
  EXPECT_TRUE(frequencies(3.0, 4.0).empty());
}

TEST(Speaker, StopCutsTheSoundingEventAndDropsLaterOnes) {
  Speaker speaker;
  speaker.enableLog();
  speaker.schedule(foreground(0.0, 1.0, 300));
  speaker.schedule(background(1.0, 2.0, 400));
  speaker.schedule(background(3.0, 2.0, 500));
  speaker.stopAt(1.5);
  // The cut event had 2.0 seconds with 1.75 sounding; stopping half a second in brings both down
  // to 0.5. The event that ended before the stop keeps its length.
  EXPECT_EQ(speaker.eventsBetween(0.0, 10.0),
            (std::vector<SoundEvent>{foreground(0.0, 1.0, 300), SoundEvent{1.0, 0.5, 0.5, 400, true}}));
  EXPECT_DOUBLE_EQ(speaker.busyUntil(), 1.5);
  EXPECT_EQ(speaker.pendingBackground(1.5), 0);
  // The log follows the stop too: it shows the shortened sounding time and no line for the dropped
  // event.
  EXPECT_EQ(logOf(speaker), "0.000\t300\t1.0000\n1.000\t400\t0.5000\n");

  // Stopping a silent speaker changes nothing.
  speaker.stopAt(7.0);
  EXPECT_DOUBLE_EQ(speaker.busyUntil(), 1.5);
  EXPECT_EQ(speaker.eventsBetween(0.0, 10.0).size(), 2u);
}

TEST(Speaker, LogHoldsAudibleEventsOnly) {
  Speaker speaker;
  // Scheduled before the log is enabled, so it has no line there.
  speaker.schedule(foreground(0.0, 1.0));
  speaker.enableLog();
  speaker.schedule(foreground(1.0, 0.25, 523));
  speaker.schedule(SoundEvent{1.25, 0.5, 0.0, 0, true});  // rest
  speaker.schedule(foreground(1.75, 4 / 18.2, 32767));    // silence by tone
  // The log takes the sounding time, 0.25, and not the length of a third of a second.
  speaker.schedule(SoundEvent{2.0, 1.0 / 3, 0.25, 392, true});
  // Start is rounded to three decimals and sounding time to four: 1234.5678 becomes 1234.568 and
  // 0.00012 becomes 0.0001.
  speaker.schedule(foreground(1234.5678, 0.00012, 37));
  EXPECT_EQ(logOf(speaker),
            "1.000\t523\t0.2500\n"
            "2.000\t392\t0.2500\n"
            "1234.568\t37\t0.0001\n");
}

TEST(Speaker, NoLogUnlessEnabled) {
  Speaker speaker;
  speaker.schedule(foreground(0.0, 1.0));
  EXPECT_EQ(logOf(speaker), "");
}

// A front end hears of the live timeline when it starts listening, then of
// every event and every stop, in order.
TEST(Speaker, TheListenerHearsTheTimelineAndEachChange) {
  // Declared ahead of the speaker, so it is destroyed after it and the pointer handed to listen()
  // stays valid throughout.
  struct Heard final : SpeakerListener {
    std::vector<SoundEvent> events;
    std::vector<double> stops;
    void scheduled(const SoundEvent& event) override { events.push_back(event); }
    void stopped(double now) override { stops.push_back(now); }
  } heard;
  Speaker speaker;
  speaker.schedule(foreground(0.0, 1.0, 300));
  speaker.listen(&heard);
  speaker.schedule(background(1.0, 1.0, 400));
  speaker.stopAt(1.5);
  // A null listener ends the reports: the event and the stop that follow must not reach the
  // recorder.
  speaker.listen(nullptr);
  speaker.schedule(background(1.5, 1.0, 500));
  speaker.stopAt(2.0);
  // The second event stays at its full length here although the stop at 1.5 cuts it. A listener is
  // told of the stop separately and has to apply the cut to its own copy.
  EXPECT_EQ(heard.events, (std::vector<SoundEvent>{foreground(0.0, 1.0, 300), background(1.0, 1.0, 400)}));
  EXPECT_EQ(heard.stops, std::vector<double>{1.5});
}

}  // namespace
}  // namespace console

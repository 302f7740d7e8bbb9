"""The tone at the speed limits: '+' at the fastest and '-' at the slowest sound a square
wave of 37 Hz for one clock tick, and the 50 steps between the limits sound nothing."""
import unittest

from program_run import WindowTestCase, wait_until
from tone_analysis import finished_tones, read_samples

STEPS_BETWEEN_LIMITS = 50
KEY_DELAY_MS = 30
TONE_HZ = 37
TONE_HZ_TOLERANCE = 0.5
CLOCK_TICK_S = 65536 / 1193182
TONE_DURATION_TOLERANCE_S = 0.002
AUDIO_FILE = "speaker.raw"


class ToneTest(WindowTestCase):
    def test_tone_at_both_limits_only(self):
        run = self.start(extra_env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": AUDIO_FILE})
        audio = run.folder / AUDIO_FILE

        def tones_heard(count):
            wait_until(lambda: len(finished_tones(read_samples(audio))) >= count,
                       f"tone {count}", run=run)

        run.wait_for_window()
        run.key("plus")  # the delay starts at 0, the fastest
        tones_heard(1)
        run.key(*["minus"] * STEPS_BETWEEN_LIMITS, delay_ms=KEY_DELAY_MS)
        run.key("minus")
        tones_heard(2)
        run.key(*["plus"] * STEPS_BETWEEN_LIMITS, delay_ms=KEY_DELAY_MS)
        run.key("plus")
        tones_heard(3)
        run.key("Escape")
        run.key("x")
        self.assert_ends_with_status(run, 0)

        tones = finished_tones(read_samples(audio))
        self.assertEqual(len(tones), 3, "one tone at each limit, none in between")
        for tone in tones:
            with self.subTest(tone_at_sample=tone.start):
                self.assertEqual(len(tone.levels), 2, "a square wave has two levels")
                self.assertEqual(tone.levels[0], -tone.levels[1])
                self.assertAlmostEqual(tone.frequency_hz(), TONE_HZ, delta=TONE_HZ_TOLERANCE)
                self.assertAlmostEqual(tone.duration_s, CLOCK_TICK_S,
                                       delta=TONE_DURATION_TOLERANCE_S)


if __name__ == "__main__":
    unittest.main()

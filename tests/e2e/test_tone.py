"""The tone at the speed limits: '+' at the fastest and '-' at the slowest sound a square
wave of 37 Hz for one clock tick, and the 50 steps between the limits sound nothing. The
audio device streams nothing, not even silence, while no tone sounds."""
import time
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
# Longer than the window host keeps the device open after a tone has been rendered.
QUIET_S = 1.0


class ToneTest(WindowTestCase):
    def test_tone_at_both_limits_only(self):
        run = self.start(extra_env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": AUDIO_FILE})
        audio = run.folder / AUDIO_FILE
        # The disk driver starts its file afresh each time the device opens: each tone is
        # taken from the file once the device has closed after it.
        tones = []

        def streamed():
            return audio.read_bytes() if audio.exists() else b""

        # A tone the file holds whole, and nothing more written for QUIET_S: the device has
        # closed, rather than a loaded machine having held back its thread.
        def streaming_stopped():
            before = streamed()
            time.sleep(QUIET_S)
            return before and streamed() == before and finished_tones(read_samples(audio))

        def tone_heard(which):
            wait_until(streaming_stopped, f"the audio to stop after tone {which}", run=run)
            heard = finished_tones(read_samples(audio))
            self.assertEqual(len(heard), 1, f"tone {which} alone while the device was open")
            tones.extend(heard)
            return streamed()

        run.wait_for_window()
        time.sleep(QUIET_S)
        self.assertEqual(streamed(), b"", "nothing streamed before the first tone")
        run.key("plus")  # the delay starts at 0, the fastest
        after_tone = tone_heard(1)
        run.key(*["minus"] * STEPS_BETWEEN_LIMITS, delay_ms=KEY_DELAY_MS)
        time.sleep(QUIET_S)
        self.assertEqual(streamed(), after_tone, "the device never opened between the limits")
        run.key("minus")
        after_tone = tone_heard(2)
        run.key(*["plus"] * STEPS_BETWEEN_LIMITS, delay_ms=KEY_DELAY_MS)
        time.sleep(QUIET_S)
        self.assertEqual(streamed(), after_tone, "the device never opened between the limits")
        run.key("plus")
        tone_heard(3)
        run.key("Escape")
        run.key("x")
        self.assert_ends_with_status(run, 0)

        for tone in tones:
            with self.subTest(tone_at_sample=tone.start):
                self.assertEqual(len(tone.levels), 2, "a square wave has two levels")
                self.assertEqual(tone.levels[0], -tone.levels[1])
                self.assertAlmostEqual(tone.frequency_hz(), TONE_HZ, delta=TONE_HZ_TOLERANCE)
                self.assertAlmostEqual(tone.duration_s, CLOCK_TICK_S,
                                       delta=TONE_DURATION_TOLERANCE_S)


if __name__ == "__main__":
    unittest.main()

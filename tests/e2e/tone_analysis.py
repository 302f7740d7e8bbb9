"""Tones in what SDL's disk audio driver wrote: raw samples in the format the program asks
for (16-bit signed, native order, one channel, 48 kHz), silence being zeros."""
import struct
from dataclasses import dataclass

SAMPLE_RATE_HZ = 48_000
SAMPLE_BYTES = 2
# A tone still being written may not have ended yet; one ended once this much silence follows.
SILENCE_AFTER_SAMPLES = SAMPLE_RATE_HZ // 10


@dataclass
class Tone:
    start: int  # sample index
    samples: list

    @property
    def duration_s(self):
        return len(self.samples) / SAMPLE_RATE_HZ

    @property
    def levels(self):
        return sorted(set(self.samples))

    def frequency_hz(self):
        """From the spacing of the sign changes inside the tone; a tone of fewer than two
        whole half-periods has none."""
        changes = [i for i in range(1, len(self.samples))
                   if (self.samples[i] > 0) != (self.samples[i - 1] > 0)]
        if len(changes) < 2:
            return None
        half_period = (changes[-1] - changes[0]) / (len(changes) - 1)
        return SAMPLE_RATE_HZ / (2 * half_period)


def read_samples(path):
    try:
        with open(path, "rb") as file:
            data = file.read()
    except FileNotFoundError:
        return []
    count = len(data) // SAMPLE_BYTES
    return list(struct.unpack(f"={count}h", data[: count * SAMPLE_BYTES]))


def finished_tones(samples):
    """Each run of sound followed by enough silence to know it has ended."""
    tones = []
    start = None
    for index, value in enumerate(samples):
        if value != 0 and start is None:
            start = index
        elif value == 0 and start is not None:
            tones.append(Tone(start, samples[start:index]))
            start = None
    return [tone for tone in tones
            if len(samples) - (tone.start + len(tone.samples)) >= SILENCE_AFTER_SAMPLES]

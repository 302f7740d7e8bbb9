"""Tapes of runs as people make them: keys a few seconds apart over minutes, the pattern
growing faster and slower, editor mode visited and left, never the help screen."""
import random

GROWING_KEYS = ["+", "-", "-", "+", "Enter"]
EDITOR_KEYS = ["Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Insert",
               "Delete", "F1"] + list("abcdefghijklmnopqrstuvwxyz0123456789")


def typical_tape(length_s, seed=36, first_s=1.0):
    rng = random.Random(seed)
    lines = ["tape 1", "clock 10:00:00.00"]
    at_s, editing = first_s, False
    while at_s < length_s - 1:
        if editing:
            key = "Esc" if rng.random() < 0.08 else rng.choice(EDITOR_KEYS)
        else:
            key = rng.choice(GROWING_KEYS)
        editing = (editing and key != "Esc") or (not editing and key == "Enter")
        lines.append("at %.6f key %s" % (at_s, key))
        at_s += rng.uniform(0.3, 6.0)
    lines.append("stop %d" % length_s)
    return "\n".join(lines) + "\n"

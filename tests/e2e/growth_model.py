"""What the growth steps write, computed independently of the program: the fixed random
sequence and the rule "one above the highest neighbour, after 254 the space"."""

RANDOM_START = 327680
RANDOM_MULTIPLIER = 16598013
RANDOM_INCREMENT = 12820163
RANDOM_MODULUS = 1 << 24
ROWS = 60
COLUMNS = 80
HIGHEST_GROWN_VALUE = 222  # code 254; the next is the space
CODE_OF_VALUE_0 = 32


class GrowthModel:
    """The cell field after each growth step; cells never written are None."""

    def __init__(self):
        self.state = RANDOM_START
        self.values = [[0] * (COLUMNS + 2) for _ in range(ROWS + 2)]
        self.written = set()
        self.steps = 0

    def _random(self):
        self.state = (self.state * RANDOM_MULTIPLIER + RANDOM_INCREMENT) % RANDOM_MODULUS
        return self.state / RANDOM_MODULUS

    def next_cell(self):
        # round() rounds half to even, as the program does; 60u + 1.5 is exact in a double.
        row = round(ROWS * self._random() + 1.5) - 1
        column = round(COLUMNS * self._random() + 1.5) - 1
        return row, column

    def peek_cell(self):
        """Where the next step writes, without taking it."""
        saved = self.state
        cell = self.next_cell()
        self.state = saved
        return cell

    def step(self):
        """One growth step; returns (row, column, code written)."""
        row, column = self.next_cell()
        v = self.values
        highest = max(v[row - 1][column], v[row + 1][column],
                      v[row][column - 1], v[row][column + 1])
        value = 0 if highest == HIGHEST_GROWN_VALUE else highest + 1
        v[row][column] = value
        self.written.add((row, column))
        self.steps += 1
        return row, column, value + CODE_OF_VALUE_0

    def code_at(self, row, column):
        if (row, column) not in self.written:
            return None
        return self.values[row][column] + CODE_OF_VALUE_0


def steps_matching(observed, max_steps):
    """The first step count n <= max_steps after which the model shows exactly `observed`
    (a dict (row, column) -> code, or None for a cell never written, for every visible
    cell), or None when there is no such n."""
    model = GrowthModel()
    mismatches = sum(1 for code in observed.values() if code is not None)
    while mismatches > 0 and model.steps < max_steps:
        row, column = model.peek_cell()
        was_wrong = model.code_at(row, column) != observed[(row, column)]
        model.step()
        is_wrong = model.code_at(row, column) != observed[(row, column)]
        mismatches += int(is_wrong) - int(was_wrong)
    return model.steps if mismatches == 0 else None

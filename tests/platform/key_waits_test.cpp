// The waits the platform carries out for the program give what the program's own loops of
// key reads give: the same machine time, reads and keys, whether the host takes the reads one
// by one or lets the wall clock pass many of them at once.
#include <gtest/gtest.h>

#include <optional>

#include "platform/machine.h"
#include "platform/services.h"
#include "tests/support/test_host.h"

namespace {

using platform::key_read_cost_us;
using platform::KeyString;
using platform::machine;
using platform::Microseconds;

constexpr float phase_s = 0.1f;

// A key comes at the first service call at or after its time, as a host's key event would.
struct KeyAt {
    std::optional<Microseconds> at_us;
    void deliver() {
        if (at_us && machine().now_us >= *at_us) {
            machine().keys.push("k");
            at_us.reset();
        }
    }
};

// Passes empty reads the way a sleeping host does: all it is offered, or when the key comes
// during them, those that begin before it, and the key then waits in the buffer.
class PassingHost : public testing_support::TestHost {
  public:
    std::int64_t pass_empty_reads(std::int64_t most) override {
        ++passes;
        const Microseconds from_us = machine().now_us;
        std::int64_t reads = most;
        if (key.at_us) {
            const Microseconds until_key_us = std::max<Microseconds>(0, *key.at_us - from_us);
            const std::int64_t before_key =
                (until_key_us + key_read_cost_us - 1) / key_read_cost_us;
            if (most == platform::reads_without_end || before_key <= most) {
                reads = before_key;
                machine().now_us += reads * key_read_cost_us;
                key.deliver();
                machine().now_us = from_us;
            }
        }
        return reads;
    }
    KeyAt key;
    int passes = 0;
};

struct Outcome {
    KeyString key;
    Microseconds now_us;
    bool operator==(const Outcome&) const = default;
};

// The editor's wait for half a blink period, as its loop.
Outcome phase_by_loop(testing_support::TestHost& host, KeyAt key) {
    testing_support::start_test_machine(host);
    host.on_service_call = [&key] { key.deliver(); };
    const float start_s = platform::clock();
    KeyString got;
    while (platform::clock() - start_s < phase_s && got.empty()) got = platform::key_read();
    return {got, machine().now_us};
}

Outcome phase_by_platform(testing_support::TestHost& host, KeyAt& key) {
    testing_support::start_test_machine(host);
    host.on_service_call = [&key] { key.deliver(); };
    const float start_s = platform::clock();
    const KeyString got = platform::read_keys_while(
        {}, [start_s](float clock_s) { return clock_s - start_s < phase_s; });
    return {got, machine().now_us};
}

Outcome wait_by_loop(testing_support::TestHost& host, KeyAt key) {
    testing_support::start_test_machine(host);
    host.on_service_call = [&key] { key.deliver(); };
    KeyString got;
    while (got.empty()) got = platform::key_read();
    return {got, machine().now_us};
}

Outcome wait_by_platform(testing_support::TestHost& host, KeyAt& key) {
    testing_support::start_test_machine(host);
    host.on_service_call = [&key] { key.deliver(); };
    const KeyString got = platform::wait_for_key();
    return {got, machine().now_us};
}

// No key; a key before the first read, in the middle of the wait, exactly at a read's start,
// just before the wait's end.
const std::optional<Microseconds> key_times_us[] = {
    std::nullopt, 0, 37'123, 40'000, 99'900,
};

TEST(KeyWaits, APhaseOfTheBlinkIsTheLoopsReadsAndKeyWhateverTheHostPasses) {
    for (const auto at_us : key_times_us) {
        SCOPED_TRACE(at_us.value_or(-1));
        testing_support::TestHost literal;
        const Outcome expected = phase_by_loop(literal, {at_us});

        testing_support::TestHost plain;
        KeyAt plain_key{at_us};
        EXPECT_EQ(phase_by_platform(plain, plain_key), expected);
        EXPECT_EQ(plain.service_calls, literal.service_calls);

        PassingHost passing;
        passing.key = {at_us};
        KeyAt unused{};
        EXPECT_EQ(phase_by_platform(passing, unused), expected);
        EXPECT_GE(passing.passes, 1);
        EXPECT_LE(passing.service_calls, 6) << "the reads were passed, not made one by one";
    }
}

TEST(KeyWaits, AWaitForAKeyIsTheLoopsReadsAndKeyWhateverTheHostPasses) {
    for (const Microseconds at_us :
         {Microseconds{0}, Microseconds{1'000}, Microseconds{3'600'123}}) {
        SCOPED_TRACE(at_us);
        testing_support::TestHost literal;
        const Outcome expected = wait_by_loop(literal, {at_us});

        testing_support::TestHost plain;
        KeyAt plain_key{at_us};
        EXPECT_EQ(wait_by_platform(plain, plain_key), expected);
        EXPECT_EQ(plain.service_calls, literal.service_calls);

        PassingHost passing;
        passing.key = {at_us};
        KeyAt unused{};
        EXPECT_EQ(wait_by_platform(passing, unused), expected);
        EXPECT_LE(passing.service_calls, 2);
    }
}

}  // namespace

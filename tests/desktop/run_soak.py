"""Runs the soak: storms of a person's input against the real program on
desktops of their own, or the replay of one storm's event log.

    run_soak.py --seed 7 --events 3000              one storm
    run_soak.py --seed 7 --events 20000 --runs 5    seeds 7 to 11, one after another
    run_soak.py --replay soak-logs/seed-7.log       the same events again

The program is the one named by --executable or METADRAW_DEMO; a build
with AddressSanitizer and UndefinedBehaviorSanitizer makes their reports
count. Each storm's log is seed-SEED.log in --log-folder, with the
output of a failed run beside it. The exit status is 0 when every storm
passed, 1 when one failed and 77 when the machine cannot run a desktop.
"""

import argparse
import os
import sys
import time

from run_desktop_test import SKIPPED, missing_requirements


def parse_arguments(arguments):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seed", type=int, default=1, help="the first storm's seed")
    parser.add_argument("--events", type=int, default=3000, help="the actions of each storm")
    parser.add_argument("--runs", type=int, default=1, help="how many storms, one seed after another")
    parser.add_argument("--replay", metavar="LOG", help="send the events of this log instead of a storm")
    parser.add_argument("--log-folder", default="soak-logs", help="where the event logs go")
    parser.add_argument("--hang-seconds", type=float, default=5, help="how long the program may stay silent")
    parser.add_argument("--executable", default=os.environ.get("METADRAW_DEMO"), help="the program")
    return parser.parse_args(arguments)


def storms_of(options):
    """(name, log path) of each storm to run."""
    if options.replay:
        return [("replay", os.path.join(options.log_folder, "replay-of-" + os.path.basename(options.replay)))]
    return [(seed, os.path.join(options.log_folder, "seed-%d.log" % seed))
            for seed in range(options.seed, options.seed + options.runs)]


def main(arguments):
    options = parse_arguments(arguments)
    missing = missing_requirements()
    if missing:
        print("Skipped: this machine lacks %s" % ", ".join(missing))
        return SKIPPED
    if not options.executable:
        print("Name the program with --executable or METADRAW_DEMO", file=sys.stderr)
        return 2
    from soak import Figures, Soak

    executable = os.path.abspath(options.executable)
    total = Figures()
    failures = []
    began = time.monotonic()
    storms = storms_of(options)
    for name, log_path in storms:
        soak = Soak(executable, log_path, options.hang_seconds)
        storm_began = time.monotonic()
        if options.replay:
            with open(options.replay, encoding="utf-8") as log:
                failure = soak.replay(log.readlines())
        else:
            failure = soak.storm(name, options.events)
        total.add(soak.figures)
        outcome = "FAILED: " + failure if failure else "passed"
        print("%s: %s in %.0f s: %s" % (name, soak.figures.text(), time.monotonic() - storm_began, outcome),
              flush=True)
        if failure:
            failures.append(failure)
    print("In all: %d storms, %s, in %.0f s; %d failed" % (
        len(storms), total.text(), time.monotonic() - began, len(failures)))
    for title in sorted(set(total.message_boxes)):
        print("A message box came up: %r" % title)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

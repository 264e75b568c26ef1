"""The event logs of the soak's failures, shortened and kept in
soak_replays/: each replays without a failure."""

import glob
import os
import tempfile
import unittest

from demo_program_case import demo_executable
from soak import Soak

REPLAYS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "soak_replays")
# A stuck program is found as soon as in a storm.
HANG_SECONDS = 5


class SoakReplayTest(unittest.TestCase):
    def test_each_kept_log_replays_without_a_failure(self):
        logs = sorted(glob.glob(os.path.join(REPLAYS, "*.log")))
        self.assertTrue(logs, "no kept logs in %s" % REPLAYS)
        with tempfile.TemporaryDirectory(prefix="soak-replays-") as folder:
            for log in logs:
                with self.subTest(log=os.path.basename(log)):
                    soak = Soak(demo_executable(), os.path.join(folder, os.path.basename(log)), HANG_SECONDS)
                    with open(log, encoding="utf-8") as lines:
                        self.assertIsNone(soak.replay(lines.readlines()))


if __name__ == "__main__":
    unittest.main()

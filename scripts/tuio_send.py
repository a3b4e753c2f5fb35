#!/usr/bin/python3
"""Sends TUIO 1.1 cursor frames (/tuio/2Dcur) as a touch frame does, to try
the exhibit without one, and for the tests of its TUIO receiver.

Positions are fractions of the screen from its top-left corner: 0.5 0.5 is
the middle. Every frame is one OSC bundle of "source", "alive", "set" for
each touch and "fseq", as touch frames send them.

    scripts/tuio_send.py tap 0.5 0.8                  # touch down and lift
    scripts/tuio_send.py --port 3334 drag 0.2 0.5 0.8 0.5
    scripts/tuio_send.py hold 0.5 0.5 2               # keep a finger down 2 s
    scripts/tuio_send.py --vanish tap 0.5 0.5         # go silent mid-touch, as a
                                                      # frame that loses its cable
Needs python3-liblo (scripts/setup.sh installs it).
"""
import argparse
import sys
import time

try:
    import liblo
except ImportError:
    sys.exit("tuio_send.py needs python3-liblo: run scripts/setup.sh, or apt-get install python3-liblo")

FRAME_SECONDS = 1 / 60


class Sender:
    def __init__(self, host, port, source, first_frame):
        self.target = liblo.Address(host, port, liblo.UDP)
        self.source = source
        self.frame = first_frame

    def send(self, touches):
        """One frame: touches maps session ids to (x, y)."""
        bundle = liblo.Bundle()
        bundle.add(liblo.Message("/tuio/2Dcur", "source", self.source))
        bundle.add(liblo.Message("/tuio/2Dcur", "alive", *[("i", s) for s in touches]))
        for session, (x, y) in touches.items():
            bundle.add(liblo.Message("/tuio/2Dcur", "set", ("i", session), ("f", x), ("f", y),
                                     ("f", 0.0), ("f", 0.0), ("f", 0.0)))
        bundle.add(liblo.Message("/tuio/2Dcur", "fseq", ("i", self.frame)))
        liblo.send(self.target, bundle)
        self.frame += 1
        time.sleep(FRAME_SECONDS)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--host", default="127.0.0.1", help="the exhibit's address (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=3333, help="its TUIO port (default 3333, see -tuioPort)")
    parser.add_argument("--source", default="tuio_send@localhost", help="the name in the source message")
    parser.add_argument("--session", type=int, default=1, help="the touch's session id")
    parser.add_argument("--first-frame", type=int, default=1, help="the first fseq number")
    parser.add_argument("--vanish", action="store_true", help="stop sending while the finger is still down")
    commands = parser.add_subparsers(dest="command", required=True)
    tap = commands.add_parser("tap", help="touch down at X Y and lift")
    tap.add_argument("x", type=float)
    tap.add_argument("y", type=float)
    drag = commands.add_parser("drag", help="touch down at X1 Y1, move to X2 Y2 and lift")
    for name in ("x1", "y1", "x2", "y2"):
        drag.add_argument(name, type=float)
    drag.add_argument("--frames", type=int, default=20, help="frames the move takes")
    hold = commands.add_parser("hold", help="keep a finger down at X Y for SECONDS")
    hold.add_argument("x", type=float)
    hold.add_argument("y", type=float)
    hold.add_argument("seconds", type=float)
    args = parser.parse_args()

    sender = Sender(args.host, args.port, args.source, args.first_frame)
    s = args.session
    sender.send({})
    if args.command == "tap":
        for _ in range(3):
            sender.send({s: (args.x, args.y)})
    elif args.command == "drag":
        steps = max(args.frames, 1)
        for i in range(steps + 1):
            t = i / steps
            sender.send({s: (args.x1 + (args.x2 - args.x1) * t, args.y1 + (args.y2 - args.y1) * t)})
    else:
        for _ in range(max(1, round(args.seconds / FRAME_SECONDS))):
            sender.send({s: (args.x, args.y)})
    if args.vanish:
        return
    for _ in range(3):
        sender.send({})


if __name__ == "__main__":
    main()

"""A ten-problem drill played by ear: the only view of the window is what the
Orca screen reader said, one utterance a line in a file that speech-dispatcher
writes. Keys go in through the X server (XTest), as a keyboard's would.

For every problem, read from speech alone: a wrong quotient, C, the right
quotient, the remainder; then the results. Then the review window, whose
even drill has nothing due yet. What the window announces reaches
Orca as notifications ("通知 …"): they must be exactly the expected ones, in
order, none twice.

  drill_by_ear.py DRIMO X_DRIVE SPOKEN_LOG
"""

import re
import subprocess
import sys
import time
import unicodedata

drimo, x_drive, spoken_log = sys.argv[1:4]
NOTICE = "通知 "
PROBLEM = re.compile(r"(\d+)問目 (\d+) ÷ (\d+) =")


def plain(text):
    """Full-width letters and signs as the speech server gets them: "ＯＫ" is "OK"."""
    return unicodedata.normalize("NFKC", text)


def spoken():
    with open(spoken_log, encoding="utf-8") as f:
        return [plain(line.rstrip("\n")).rstrip(".").strip() for line in f]


def notices():
    return [line[len(NOTICE):] for line in spoken() if line.startswith(NOTICE)]


heard = 0  # notices checked so far


def hear(what, timeout=8):
    """Waits for the next notice and checks it against `what`: a string it
    must equal, or a pattern it must match. Returns the match."""
    global heard
    deadline = time.time() + timeout
    while time.time() < deadline:
        said = notices()
        if len(said) > heard:
            line = said[heard]
            heard += 1
            match = what.fullmatch(line) if isinstance(what, re.Pattern) else line == plain(what)
            if not match:
                sys.exit(f"heard {line!r}, expected {getattr(what, 'pattern', what)!r}")
            return match
        time.sleep(0.05)
    sys.exit(f"heard nothing, expected {getattr(what, 'pattern', what)!r}")


def wait_for_line(text, timeout=10):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if any(text in line for line in spoken()):
            return
        time.sleep(0.1)
    sys.exit(f"Orca never said {text!r}")


def press(*keys):
    subprocess.check_call([x_drive, "keys", window, *keys])
    time.sleep(0.3)


app = subprocess.Popen([drimo])
try:
    window = subprocess.check_output([x_drive, "find", "ドリモ"], text=True).strip()
    press()  # the window gets the keyboard; Orca reads it and its focus
    wait_for_line("あまりのあるわり算")
    # Ten problems: Tab to the count (its chosen item, １００題), up to １０題,
    # then Tab on to Edit1 and round to the remainder drill's button.
    press("Tab", "Tab", "Tab", "Up", "Up", "Up", "Tab", "Tab")
    wait_for_line("あまりのあるわり算 プッシュボタン")
    time.sleep(0.5)
    press("space")
    problem = hear(PROBLEM)
    for n in range(1, 11):
        if int(problem[1]) != n:
            sys.exit(f"problem {problem[1]} where {n} was due")
        dividend, divisor = int(problem[2]), int(problem[3])
        quotient, remainder = divmod(dividend, divisor)
        press(str((quotient + 1) % 10))
        hear("ちがうよ")
        press("c")
        hear("消したよ。答え なし")
        press(str(quotient))
        hear("つぎは あまり")  # every problem of this drill has a remainder
        # A Space now, meant for an input method, must not start the drill afresh.
        press("space")
        press(str(remainder))
        if n < 10:
            problem = hear(re.compile("OK! " + PROBLEM.pattern))
            time.sleep(1.0)  # ＯＫ! shows for half a second before the next problem
        else:
            hear(re.compile(plain(r"ＯＫ! おわり。１回で正解した数 0、まちがった回数 10、"
                                  r"１発正解の割合 0%、かかった時間 \d+分 \d+秒")))
    time.sleep(1.0)
    extra = notices()[heard:]
    if extra:
        sys.exit(f"said after the end: {extra}")
finally:
    app.terminate()
    app.wait(timeout=10)

# The review window over the record that drill left: what was missed today
# comes back tomorrow, so the even drill has nothing due, and says so.
app = subprocess.Popen([drimo, "--review"])
try:
    window = subprocess.check_output([x_drive, "find", "ドリモ ふくしゅう"], text=True).strip()
    time.sleep(1.0)
    subprocess.check_call([x_drive, "click", window, "496", "172"])  # わりきれるわり算
    hear(re.compile(plain("「わりきれるわり算」は きょう ふくしゅうする もんだいが ないよ。?")))
    time.sleep(1.0)
    extra = notices()[heard:]
    if extra:
        sys.exit(f"said after nothing due: {extra}")
    print(f"drill by ear: {heard} notices, as expected")
finally:
    app.terminate()
    app.wait(timeout=10)

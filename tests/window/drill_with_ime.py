"""A drill with a Japanese input method on (fcitx5 with mozc, hiragana mode),
keys typed through the X server (XTest), the window read through AT-SPI.

First proves that the input method composes in a plain line edit (ime_probe):
"a", "i", Return must commit "あい". Then plays a ten-problem drill with the
focus on each control a pupil can reach in turn (Tab): every digit must be
judged (the answer cell shows it, or ちがうよ comes), and no box may change,
not after the drill either, with the focus in each result box.

  drill_with_ime.py DRIMO X_DRIVE IME_PROBE
"""

import re
import subprocess
import sys
import time

import pyatspi

drimo, x_drive, ime_probe = sys.argv[1:4]
ROW = re.compile(r"(\d+) ÷ (\d) ＝")
BOXES = ["問題の番号", "１回で正解した数", "まちがった回数", "１発正解の割合",
         "かかった時間（分）", "かかった時間（秒）"]


def press(window, *keys):
    subprocess.check_call([x_drive, "keys", window, *keys])
    time.sleep(0.25)


def window_of(title):
    return subprocess.check_output([x_drive, "find", title], text=True).strip()


def until(what, why, timeout=8):
    end = time.time() + timeout
    while time.time() < end:
        value = what()
        if value:
            return value
        time.sleep(0.05)
    sys.exit(f"failed: {why}" + (f"; on show: {labels()}" if "app" in globals() else ""))


# --- The input method composes Japanese in a plain line edit -----------------
probe = subprocess.Popen([ime_probe], stdout=subprocess.PIPE, text=True)
probe_window = window_of("ime-probe")
time.sleep(1.5)  # the input method connects to the new window
press(probe_window, "a", "i", "Return")
time.sleep(0.5)
probe.terminate()
lines = probe.communicate(timeout=10)[0].splitlines()
print("line edit:", lines)
if "text: あい" not in lines or not any(line.startswith("preedit:") for line in lines):
    sys.exit("the input method did not compose あい in a plain line edit")

# --- A drill with the input method on ----------------------------------------
app_process = subprocess.Popen([drimo])
window = window_of("ドリモ")


def find_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "drimo":
            return app
    return None


app = until(find_app, "drimo on the accessibility bus", 20)


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def shown():
    return [n for n in walk(app) if n.getState().contains(pyatspi.STATE_SHOWING)]


def labels():
    return [n.name for n in shown() if n.getRoleName() == "label"]


def box_texts():
    texts = {}
    for node in walk(app):
        if node.getRoleName() == "text" and node.name in BOXES:
            texts[node.name] = node.queryText().getText(0, -1)
    return texts


def focused():
    for node in walk(app):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return f"{node.getRoleName()} {node.name}"
    return "nothing"


def type_judged(digit, judged):
    """Types a digit, waits until judged() shows the drill judged it, then an
    Enter, which would commit whatever an input method composed into a box."""
    before = box_texts()
    press(window, str(digit))
    until(judged, f"digit {digit} judged with the focus on {focused()}")
    press(window, "Return")
    if box_texts() != before:
        sys.exit(f"a box changed with the focus on {focused()}: {before} -> {box_texts()}")


time.sleep(1.5)
press(window)  # the window gets the keyboard: focus on あまりのあるわり算
until(lambda: "あまりのあるわり算" in focused(), "focus on the first drill button")
press(window, "Tab", "Tab", "Tab", "Up", "Up", "Up", "Tab", "Tab")  # １０題, back round
press(window, "space")
until(lambda: box_texts().get("問題の番号") == "1", "the drill started")
stops = set()
for number in range(1, 11):
    until(lambda: box_texts().get("問題の番号") == str(number), f"problem {number} on show")
    row = until(lambda: next((ROW.fullmatch(n) for n in labels() if ROW.fullmatch(n)), None),
                f"problem {number} readable")
    quotient, remainder = divmod(int(row[1]), int(row[2]))
    stops.add(focused())
    type_judged((quotient + 1) % 10, lambda: "ちがうよ" in labels())
    press(window, "c")
    until(lambda: "ちがうよ" not in labels(), "C taken")
    type_judged(quotient, lambda: f"答え {quotient}" in labels())
    press(window, str(remainder))  # right: the advance changes the problem number
    until(lambda: any(n.endswith(f"{row[1]}÷{row[2]}={quotient}…{remainder}") for n in labels()),
          f"remainder {remainder} judged with the focus on {focused()}")
    press(window, "Tab")  # the next problem is answered from the next control
print("focus stops during the drill:", sorted(stops))
if len(stops) < 5:
    sys.exit("the drill did not visit every control Tab reaches")

until(lambda: box_texts().get("かかった時間（秒）", "Edit6") != "Edit6", "results on show", 15)
results = box_texts()
print("results:", results)
for _ in range(12):  # round the whole chain, results boxes included
    press(window, "Tab", "7")
    stops.add(focused())
    if focused().startswith("text"):
        press(window, "Return")  # on a button it would start a new drill
if box_texts() != results:
    sys.exit(f"a result box changed: {results} -> {box_texts()}")
print("focus stops:", sorted(stops))
app_process.terminate()
app_process.wait(timeout=10)
print("drill with an input method: every digit judged, no box changed")

"""Input scripts for the browser tests, built as the native end-to-end tests build them:
screen coordinates of the editor's panel, clicks, drags and file-name entry."""


class Script:
    def __init__(self):
        self.lines = []

    def line(self, text):
        self.lines.append(text)
        return self

    def start_with(self, tile_group="SAMPLE.TIL"):
        return self.line("type %s\\r" % tile_group).line("wait 3")

    def click(self, button, x, y):
        return self.line("click %s %d %d" % (button, x, y))

    def cell(self, button, i, j):   # the middle of work-area cell (i, j)
        return self.click(button, 16 * i + 8, 16 * j + 8)

    def pick(self, button, n):      # tile n of tile page 0
        return self.click(button, 6 + 16 * (n % 10) + 8, 342 + 16 * (n // 10) + 8)

    def next_tool(self):
        return self.click("left", 40, 450)

    def drag(self, button, i1, j1, i2, j2):
        self.line("move %d %d" % (16 * i1 + 8, 16 * j1 + 8)).line("wait 1")
        self.line("down " + button).line("wait 1")
        self.line("move %d %d" % (16 * i2 + 8, 16 * j2 + 8)).line("wait 1")
        return self.line("up " + button).line("wait 1")

    def save_as(self, name):
        return self.click("left", 300, 345).line("type %s\\r" % name).line("wait 2")

    def load(self, name):
        return self.click("left", 300, 365).line("type %s\\r" % name).line("wait 2")

    def end(self):
        """The shot the comparison takes; the program keeps running."""
        return "\n".join(self.lines + ["wait 2", "shot end.raw"]) + "\n"


def startup_prompt():
    return Script().line("wait 5").line("type SAMP").line("wait 2").end()


def every_tool():
    s = Script().start_with()
    s.pick("left", 5).pick("right", 12)
    s.cell("left", 1, 1).cell("right", 2, 1)                 # point
    s.next_tool().drag("left", 0, 3, 5, 3)                    # line
    s.next_tool().drag("right", 0, 5, 3, 8)                   # box
    s.next_tool().drag("left", 6, 10, 12, 14)                 # filled box
    s.next_tool().cell("left", 2, 1).cell("right", 1, 1)      # tile pick
    s.next_tool().cell("right", 30, 2).cell("right", 31, 2).cell("left", 31, 2)   # attribute
    s.next_tool().cell("left", 35, 2)                         # event
    s.next_tool().cell("left", 36, 2).cell("right", 37, 2)    # point again
    return s.save_as("T.MAP").end()


def size_and_scroll():
    s = Script().start_with().pick("left", 5)
    s.click("right", 195, 440)                                # X++ by 10
    s.click("left", 245, 440).click("left", 245, 440)         # Y++ by 1 twice
    s.click("right", 220, 415).click("right", 255, 405)       # down and right by 10
    s.cell("left", 0, 0)
    s.click("left", 320, 383).cell("left", 39, 0)             # layer 1
    s.click("left", 320, 419)                                 # grid off
    return s.save_as("Z.MAP").end()


def save_and_load():
    s = Script().start_with().pick("left", 7).cell("left", 3, 3)
    s.save_as("S.MAP").cell("left", 4, 4)
    s.load("S.MAP")                                           # back to one painted cell
    s.load("SAMPLE.MAP")
    return s.save_as("COPY.MAP").end()


# name: (script, files it saves, the text entry cursor's cell at the end or None)
SAME_PIXELS = {
    "startup_prompt": (startup_prompt, [], (244 + 4 * 8, 28)),
    "every_tool": (every_tool, ["T.MAP"], None),
    "size_and_scroll": (size_and_scroll, ["Z.MAP"], None),
    "save_and_load": (save_and_load, ["S.MAP", "COPY.MAP"], None),
}

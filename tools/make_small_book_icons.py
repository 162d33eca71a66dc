#!/usr/bin/env python3
"""Draws the magic books' small icons (reward carousels, costs) from the same badges as their
large icons, at a smaller size. Standard library only.

  make_small_book_icons.py [OUT_DIR]   writes icon_magic_new_01..09.png (default: resources/SmallIcons)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_book_icons as books  # noqa: E402

SIZE = 64


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "SmallIcons")
    os.makedirs(out, exist_ok=True)
    books.SIZE = SIZE
    for name, colour, sign in books.ICONS:
        if not name.startswith("item_magic_"):
            continue
        book = int(name[len("item_magic_"):])
        books.write_png(os.path.join(out, "icon_magic_new_%02d.png" % (book + 1)), books.render(colour, sign))


if __name__ == "__main__":
    main()

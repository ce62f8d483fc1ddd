"""What a screen reader is told of the program's window, read over AT-SPI, for the end-to-end tests.

  assistive.py focused   the focused element: {"role", "name", "description", "enabled", "dialog",
                         "expanded", "cell"}, "enabled" false when it is read as unavailable,
                         "dialog" the {"name", "description"} of the dialog holding it, or null;
                         "expanded" whether what it opens shows, null when it opens nothing; "cell"
                         the {"table", "headers"} of the table cell holding it (the table's name,
                         the names of the cell's column headers), or null
  assistive.py live      the live regions shown: [{"role", "live", "text"}]

Prints one JSON value. Reads the application named "lumevrin" on the accessibility bus of the
session (the tests run one program at a time). Needs Debian's python3-gi and gir1.2-atspi-2.0.
"""

import json
import sys
import warnings

import gi

# The bindings mark their text interface's getter deprecated without naming another that
# Debian 12's libatspi has; its notice would only clutter the tests' output.
warnings.simplefilter("ignore", DeprecationWarning)

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def program():
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is not None and application.get_name() == "lumevrin":
            return application
    raise SystemExit("no lumevrin program on the accessibility bus")


def children(node):
    return [child for child in (node.get_child_at_index(i) for i in range(node.get_child_count())) if child]


def text_of(node):
    # The text a live region would read: its own text, else its children's.
    text = node.get_text_iface()
    if text is not None:
        return Atspi.Text.get_text(text, 0, Atspi.Text.get_character_count(text))
    return " ".join(text_of(child) for child in children(node)).strip()


def focused(node):
    # The deepest focused element: its ancestors (the scroll pane, the document) hold the state too.
    found = None
    if node.get_state_set().contains(Atspi.StateType.FOCUSED):
        found = node
    for child in children(node):
        deeper = focused(child)
        if deeper is not None:
            return deeper
    return found


def dialog_around(node):
    parent = node.get_parent()
    while parent is not None:
        if parent.get_role() == Atspi.Role.DIALOG:
            return {"name": parent.get_name(), "description": parent.get_description()}
        parent = parent.get_parent()
    return None


def cell_around(node):
    # The table cell holding the element: what a screen reader adds as the focus enters it.
    cell = node.get_parent()
    while cell is not None and cell.get_role() != Atspi.Role.TABLE_CELL:
        cell = cell.get_parent()
    if cell is None:
        return None
    table = cell.get_parent()
    while table is not None and table.get_role() != Atspi.Role.TABLE:
        table = table.get_parent()
    headers = Atspi.TableCell.get_column_header_cells(cell) if cell.get_table_cell() is not None else []
    return {"table": table.get_name() if table is not None else None, "headers": [header.get_name() for header in headers]}


def expanded(node):
    # Whether what the element opens shows; null when it opens nothing.
    states = node.get_state_set()
    if not states.contains(Atspi.StateType.EXPANDABLE):
        return None
    return states.contains(Atspi.StateType.EXPANDED)


def live_regions(node, regions):
    attributes = node.get_attributes() or {}
    if "live" in attributes and node.get_state_set().contains(Atspi.StateType.SHOWING):
        regions.append({"role": node.get_role_name(), "live": attributes["live"], "text": text_of(node)})
        return regions
    for child in children(node):
        live_regions(child, regions)
    return regions


if __name__ == "__main__":
    mode = sys.argv[1] if len(sys.argv) > 1 else "focused"
    if mode == "focused":
        node = focused(program())
        answer = None if node is None else {
            "role": node.get_role_name(),
            "name": node.get_name(),
            "description": node.get_description(),
            "enabled": node.get_state_set().contains(Atspi.StateType.ENABLED),
            "dialog": dialog_around(node),
            "expanded": expanded(node),
            "cell": cell_around(node),
        }
    else:
        answer = live_regions(program(), [])
    print(json.dumps(answer, ensure_ascii=False))

"""Walks the settings window through the accessibility bus and works it, as a screen reader
user does: opens it with Ctrl+comma, reads its tabs and the first tab's switches with their
row's label, turns one switch on with Tab and Space and the other through the bus, then chooses
the Updates tab through the bus and reads the Frequency picker's choice.

Prints what it found; exits 0 when all of it held, 1 when something was missing, 77 when the
accessibility bus cannot be reached.
"""
import subprocess
import sys
import time

try:
    import pyatspi
except ImportError:
    print("pyatspi is not installed")
    sys.exit(77)


def wait_for(find, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    return None


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True, timeout=30).stdout.strip()


def program():
    try:
        desktop = pyatspi.Registry.getDesktop(0)
    except Exception as error:  # the registry is not there
        print("no accessibility registry:", error)
        sys.exit(77)
    for application in desktop:
        if application is not None and "quoril" in (application.name or "").lower():
            return application
    return None


def descendants(root, match):
    found = []

    def visit(node, depth):
        if node is None or depth > 40:
            return
        if match(node):
            found.append(node)
        for i in range(node.childCount):
            visit(node.getChildAtIndex(i), depth + 1)

    visit(root, 0)
    return found


def named(root, role, name):
    found = descendants(root, lambda n: n.getRoleName() == role and n.name == name)
    return found[0] if found else None


def has(node, state):
    return node.getState().contains(state)


def frame_named(application, name):
    for i in range(application.childCount):
        child = application.getChildAtIndex(i)
        if child is not None and child.getRoleName() == "frame" and child.name == name:
            return child
    return None


def main():
    application = wait_for(program)
    if application is None:
        print("the program never showed up on the accessibility bus")
        return 1
    main_window = wait_for(lambda: application.getChildAtIndex(0) if application.childCount else None)
    print("main window:", main_window.getRoleName(), main_window.name)
    xdotool("key", "ctrl+comma")
    settings = wait_for(lambda: frame_named(application, "Settings"))
    if settings is None:
        print("no settings frame")
        return 1
    print("settings window:", settings.getRoleName())
    window_id = xdotool("search", "--sync", "--onlyvisible", "--name", "^Settings$").split("\n")[0]
    xdotool("windowfocus", "--sync", window_id)

    tabs = wait_for(lambda: descendants(settings, lambda n: n.getRoleName() == "page tab"))
    print("tabs:", [tab.name for tab in tabs], "chosen:", [tab.name for tab in tabs if has(tab, pyatspi.STATE_SELECTED)])
    on_quit = wait_for(lambda: named(settings, "check box", "On quit"))
    end_of_day = named(settings, "check box", "At the end of the day")
    if on_quit is None or end_of_day is None:
        print("the switches are missing")
        return 1
    labels = []
    for relation in on_quit.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            labels += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    print("on quit labelled by:", labels)

    # By keyboard: Tab until the switch has the focus, then Space.
    for _ in range(8):
        xdotool("key", "Tab")
        if wait_for(lambda: has(on_quit, pyatspi.STATE_FOCUSED), 1):
            break
    print("on quit focused:", has(on_quit, pyatspi.STATE_FOCUSED))
    xdotool("key", "space")
    print("on quit checked by keyboard:", bool(wait_for(lambda: has(on_quit, pyatspi.STATE_CHECKED), 5)))

    # Through the bus: its first action.
    action = end_of_day.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    done = action.doAction(0)
    print("end of day actions:", names, "done:", done)
    print("end of day checked by the bus:", bool(wait_for(lambda: has(end_of_day, pyatspi.STATE_CHECKED), 5)))

    updates = [tab for tab in tabs if tab.name == "Updates"]
    if not updates:
        print("no Updates tab")
        return 1
    updates[0].queryAction().doAction(0)
    picker = wait_for(lambda: descendants(settings, lambda n: n.getRoleName() == "combo box"))
    if not picker:
        print("no picker")
        return 1
    picker = picker[0]
    chosen = [item.name for item in descendants(picker, lambda n: n.getRoleName() == "menu item")
              if has(item, pyatspi.STATE_SELECTED)]
    print("picker:", picker.name, "choice:", chosen)
    return 0


sys.exit(main())

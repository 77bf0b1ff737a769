// Drives a real program's window on an X server the way a user and a window
// manager would: the pointer and keyboard through the XTest extension, the
// window's close button through WM_DELETE_WINDOW, and a look at its pixels.
//   x_drive find TITLE             prints the id of the mapped window whose
//                                  title starts with TITLE (waits up to 20 s)
//   x_drive click WINDOW X Y       left click at a point of the window
//   x_drive keys WINDOW KEYSYM...  gives the window the keyboard, then presses
//                                  and releases each key in turn
//   x_drive shows WINDOW X Y W H RRGGBB
//                                  exit code 0 when a pixel of that colour lies
//                                  in the rectangle, 1 when none does
//   x_drive grab WINDOW FILE       writes the window's pixels to FILE as a PPM picture
//   x_drive close WINDOW           asks the window to close, as its close
//                                  button would
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string titleOf(Display* display, Window window) {
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return title;
}

Window find(Display* display, Window parent, const std::string& title) {
  Window root = 0, up = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable && titleOf(display, children[i]).rfind(title, 0) == 0)
      found = children[i];
    else
      found = find(display, children[i], title);
  }
  if (children) XFree(children);
  return found;
}

// The window's top left on the screen.
void origin(Display* display, Window window, int& x, int& y) {
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
}

int usage() {
  std::fprintf(stderr, "usage: x_drive find|click|keys|shows|grab|close ...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x_drive: no X display\n");
    return 2;
  }
  const std::string command = argv[1];
  int status = 0;
  if (command == "find") {
    Window window = 0;
    for (int tries = 0; tries < 200 && !window; ++tries) {
      window = find(display, DefaultRootWindow(display), argv[2]);
      if (!window) usleep(100000);
    }
    if (window)
      std::printf("%lu\n", window);
    else
      status = 1;
  } else {
    const Window window = std::strtoul(argv[2], nullptr, 0);
    if (command == "click" && argc == 5) {
      int x = 0, y = 0;
      origin(display, window, x, y);
      XTestFakeMotionEvent(display, -1, x + std::atoi(argv[3]), y + std::atoi(argv[4]), 0);
      XTestFakeButtonEvent(display, 1, True, 0);
      XTestFakeButtonEvent(display, 1, False, 30);
    } else if (command == "keys" && argc >= 3) {
      XSetInputFocus(display, window, RevertToParent, CurrentTime);
      for (int i = 3; i < argc; ++i) {
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(argv[i]));
        if (!code) {
          std::fprintf(stderr, "x_drive: no key %s\n", argv[i]);
          status = 2;
          break;
        }
        XTestFakeKeyEvent(display, code, True, 0);
        XTestFakeKeyEvent(display, code, False, 20);
      }
    } else if (command == "shows" && argc == 8) {
      const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
      const unsigned w = std::strtoul(argv[5], nullptr, 10), h = std::strtoul(argv[6], nullptr, 10);
      const unsigned long colour = std::strtoul(argv[7], nullptr, 16);
      XImage* image = XGetImage(display, window, x, y, w, h, AllPlanes, ZPixmap);
      status = 1;
      for (unsigned j = 0; image && j < h && status; ++j)
        for (unsigned i = 0; i < w && status; ++i)
          if ((XGetPixel(image, static_cast<int>(i), static_cast<int>(j)) & 0xFFFFFF) == colour)
            status = 0;
      if (image) XDestroyImage(image);
    } else if (command == "grab" && argc == 4) {
      // The window's pixels as a binary PPM file, to look at.
      XWindowAttributes attributes;
      XGetWindowAttributes(display, window, &attributes);
      XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
      std::FILE* out = image ? std::fopen(argv[3], "wb") : nullptr;
      status = out ? 0 : 1;
      if (out) {
        std::fprintf(out, "P6\n%d %d\n255\n", attributes.width, attributes.height);
        for (int y = 0; y < attributes.height; ++y)
          for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const unsigned char rgb[] = {static_cast<unsigned char>(pixel >> 16),
                                         static_cast<unsigned char>(pixel >> 8),
                                         static_cast<unsigned char>(pixel)};
            std::fwrite(rgb, 1, 3, out);
          }
        status = std::fclose(out) == 0 ? 0 : 1;
      }
      if (image) XDestroyImage(image);
    } else if (command == "close") {
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = window;
      event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
      event.xclient.format = 32;
      event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
      event.xclient.data.l[1] = CurrentTime;
      XSendEvent(display, window, False, NoEventMask, &event);
    } else {
      status = usage();
    }
  }
  XSync(display, False);
  XCloseDisplay(display);
  return status;
}

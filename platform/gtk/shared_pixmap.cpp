#include "platform/gtk/shared_pixmap.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <cairo-xlib.h>
#include <gdk/gdkx.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace platform::gtk {

struct SharedPixmap::X {
  Display* display = nullptr;
  Visual* visual = nullptr;
  XShmSegmentInfo segment{};
  bool attached = false;
  Pixmap pixmap = 0;
  GC gc = nullptr;

  ~X() {
    if (gc != nullptr) XFreeGC(display, gc);
    if (pixmap != 0) XFreePixmap(display, pixmap);
    if (attached) XShmDetach(display, &segment);
    // The server lets go of the memory once it has read the requests above.
    if (attached || pixmap != 0) XSync(display, False);
    if (segment.shmaddr != nullptr) shmdt(segment.shmaddr);
  }
};

namespace {

// Whether the screen's own visual has 24-bit colour in 32-bit pixels laid out
// as the bitmaps' are (B, G, R, x in memory, on a little-endian server).
bool ScreenTakesBgrx(Display* display, Visual* visual) {
  const int screen = DefaultScreen(display);
  if (DefaultDepth(display, screen) != 24 || visual->c_class != TrueColor || visual->red_mask != 0xFF0000 ||
      visual->green_mask != 0x00FF00 || visual->blue_mask != 0x0000FF || ImageByteOrder(display) != LSBFirst) {
    return false;
  }
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  bool packed = false;
  for (int i = 0; i < count; ++i) packed |= formats[i].depth == 24 && formats[i].bits_per_pixel == 32;
  if (formats != nullptr) XFree(formats);
  return packed;
}

bool ServerSharesPixmaps(Display* display) {
  int major = 0, minor = 0;
  Bool pixmaps = False;
  // Asked first whether there is the extension at all: asking a server without
  // it for its version has Xlib print a warning.
  return XShmQueryExtension(display) && XShmQueryVersion(display, &major, &minor, &pixmaps) && pixmaps &&
         XShmPixmapFormat(display) == ZPixmap;
}

}  // namespace

std::unique_ptr<SharedPixmap> SharedPixmap::Make(GdkDisplay* gdkDisplay, Size size) {
  if (gdkDisplay == nullptr || !GDK_IS_X11_DISPLAY(gdkDisplay) || size.width <= 0 || size.height <= 0) return nullptr;
  auto x = std::make_unique<X>();
  x->display = gdk_x11_display_get_xdisplay(gdkDisplay);
  x->visual = DefaultVisual(x->display, DefaultScreen(x->display));
  if (!ServerSharesPixmaps(x->display) || !ScreenTakesBgrx(x->display, x->visual)) return nullptr;

  const std::size_t bytes = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4;
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return nullptr;
  void* memory = shmat(id, nullptr, 0);
  x->segment.shmid = id;
  x->segment.shmaddr = memory == reinterpret_cast<void*>(-1) ? nullptr : static_cast<char*>(memory);
  x->segment.readOnly = False;  // a pixmap is memory the server may draw into
  // A server on another machine refuses the memory with an error, caught here.
  const auto succeeds = [&](auto request) {
    gdk_x11_display_error_trap_push(gdkDisplay);
    request();
    XSync(x->display, False);
    return gdk_x11_display_error_trap_pop(gdkDisplay) == 0;
  };
  x->attached = x->segment.shmaddr != nullptr && succeeds([&] { XShmAttach(x->display, &x->segment); });
  if (x->attached) {
    const ::Window root = RootWindow(x->display, DefaultScreen(x->display));
    Pixmap pixmap = 0;
    if (succeeds([&] {
          pixmap = XShmCreatePixmap(x->display, root, x->segment.shmaddr, &x->segment,
                                    static_cast<unsigned>(size.width), static_cast<unsigned>(size.height), 24);
        })) {
      x->pixmap = pixmap;
    }
  }
  // Both sides hold it now (or never will): it goes with the last to let go.
  shmctl(id, IPC_RMID, nullptr);
  if (!x->attached || x->pixmap == 0) return nullptr;

  XGCValues values{};
  values.graphics_exposures = False;  // no event back for each copy
  x->gc = XCreateGC(x->display, x->pixmap, GCGraphicsExposures, &values);
  auto made = std::unique_ptr<SharedPixmap>(new SharedPixmap(std::move(x)));
  made->surface_ = cairo_xlib_surface_create(made->x_->display, made->x_->pixmap, made->x_->visual, size.width,
                                             size.height);
  if (cairo_surface_status(made->surface_) != CAIRO_STATUS_SUCCESS) return nullptr;
  return made;
}

SharedPixmap::SharedPixmap(std::unique_ptr<X> x)
    : x_(std::move(x)), pixels_(reinterpret_cast<std::uint32_t*>(x_->segment.shmaddr)) {}

SharedPixmap::~SharedPixmap() {
  if (surface_ != nullptr) {
    cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
  }
}

cairo_surface_t* SharedPixmap::Surface() const {
  // The pixels change behind Cairo's back: it must not paint a copy it read
  // from the server before, as it keeps one when it paints into memory.
  cairo_surface_mark_dirty(surface_);
  return surface_;
}

bool SharedPixmap::Fits(GdkWindow* window) const {
  if (window == nullptr || !GDK_IS_X11_WINDOW(window) || !gdk_window_has_native(window) ||
      gdk_window_get_scale_factor(window) != 1 ||
      gdk_x11_display_get_xdisplay(gdk_window_get_display(window)) != x_->display) {
    return false;
  }
  // A copy takes the pixel values as they are: the window's visual must read
  // them as the pixmap's does, whichever of the screen's visuals it is.
  GdkVisual* gdkVisual = gdk_window_get_visual(window);
  const Visual* visual = gdk_x11_visual_get_xvisual(gdkVisual);
  return gdk_visual_get_depth(gdkVisual) == 24 && visual->c_class == x_->visual->c_class &&
         visual->red_mask == x_->visual->red_mask && visual->green_mask == x_->visual->green_mask &&
         visual->blue_mask == x_->visual->blue_mask;
}

void SharedPixmap::CopyTo(GdkWindow* window, Rect area, Point to) const {
  XCopyArea(x_->display, x_->pixmap, gdk_x11_window_get_xid(window), x_->gc, area.x, area.y,
            static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), to.x, to.y);
}

}  // namespace platform::gtk

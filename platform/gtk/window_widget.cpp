#include "platform/gtk/window_widget.h"

#include <cairo-xlib.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <vector>

#include "platform/gtk/screen_pixels.h"

namespace {

// GTK is drawing a window widget: what changes meanwhile waits for the next frame.
int drawing = 0;

struct ZelvikWindowWidget {
  GtkFixed parent;
  const platform::Window* window;
  int width;
  int height;
};

struct ZelvikWindowWidgetClass {
  GtkFixedClass parent;
};

G_DEFINE_TYPE(ZelvikWindowWidget, zelvik_window_widget, GTK_TYPE_FIXED)

ZelvikWindowWidget* Self(GtkWidget* widget) { return reinterpret_cast<ZelvikWindowWidget*>(widget); }

void PreferredWidth(GtkWidget* widget, int* minimum, int* natural) {
  *minimum = *natural = Self(widget)->width;
}

void PreferredHeight(GtkWidget* widget, int* minimum, int* natural) {
  *minimum = *natural = Self(widget)->height;
}

bool IsWindowWidget(GtkWidget* widget);

// The part of a window widget its own bitmap shows: what its visible child
// window widgets, which paint all of their own area, leave uncovered.
cairo_region_t* UncoveredArea(GtkWidget* widget, int width, int height) {
  cairo_rectangle_int_t whole{0, 0, width, height};
  cairo_region_t* area = cairo_region_create_rectangle(&whole);
  GtkAllocation self;
  gtk_widget_get_allocation(widget, &self);
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* c = children; c != nullptr; c = c->next) {
    auto* child = static_cast<GtkWidget*>(c->data);
    if (!IsWindowWidget(child) || !gtk_widget_get_visible(child)) continue;
    GtkAllocation at;
    gtk_widget_get_allocation(child, &at);
    cairo_rectangle_int_t covered{at.x - self.x, at.y - self.y, at.width, at.height};
    cairo_region_subtract_rectangle(area, &covered);
  }
  g_list_free(children);
  return area;
}

void PaintSurface(GtkWidget* widget, cairo_t* cr, const platform::Bitmap& bitmap, int width, int height) {
  int w = std::min(bitmap.Width(), width);
  int h = std::min(bitmap.Height(), height);
  if (w <= 0 || h <= 0) return;
  cairo_surface_t* image = platform::gtk::SurfaceShowing(bitmap);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  // Pixels under a child would be painted over at once: a video frame is copied once, not twice.
  cairo_region_t* area = UncoveredArea(widget, w, h);
  gdk_cairo_region(cr, area);
  cairo_region_destroy(area);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_surface_destroy(image);
}

gboolean Draw(GtkWidget* widget, cairo_t* cr) {
  ZelvikWindowWidget* self = Self(widget);
  ++drawing;
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, self->width, self->height);
  cairo_clip(cr);
  if (self->window != nullptr) PaintSurface(widget, cr, self->window->Surface(), self->width, self->height);
  // The children, in order, over the bitmap and inside the clip.
  GTK_WIDGET_CLASS(zelvik_window_widget_parent_class)->draw(widget, cr);
  cairo_restore(cr);
  --drawing;
  return FALSE;
}

void zelvik_window_widget_class_init(ZelvikWindowWidgetClass* klass) {
  GtkWidgetClass* widgetClass = GTK_WIDGET_CLASS(klass);
  widgetClass->get_preferred_width = PreferredWidth;
  widgetClass->get_preferred_height = PreferredHeight;
  widgetClass->draw = Draw;
}

void zelvik_window_widget_init(ZelvikWindowWidget* self) {
  self->window = nullptr;
  self->width = 0;
  self->height = 0;
}

bool IsWindowWidget(GtkWidget* widget) {
  return G_TYPE_CHECK_INSTANCE_TYPE(widget, zelvik_window_widget_get_type());
}

// Whether a visible child of `container` drawn above `after` lies over `area`;
// with no `after`, whether a native widget among its children does (child
// window widgets are left out of the bitmap's painting instead).
bool AnyChildOver(GtkWidget* container, GtkWidget* after, const GdkRectangle& area) {
  GList* children = gtk_container_get_children(GTK_CONTAINER(container));
  bool above = after == nullptr, over = false;
  for (GList* c = children; c != nullptr && !over; c = c->next) {
    auto* child = static_cast<GtkWidget*>(c->data);
    if (!above) {
      above = child == after;  // children come in drawing order
      continue;
    }
    if (after == nullptr && IsWindowWidget(child)) continue;
    GtkAllocation at;
    gtk_widget_get_allocation(child, &at);
    over = gtk_widget_get_visible(child) && gdk_rectangle_intersect(&at, &area, nullptr);
  }
  g_list_free(children);
  return over;
}

// The part of `area` (in the widget's own coordinates) that the screen shows of
// the widget's bitmap, in the coordinates of the top-level's GDK window; empty
// when a widget drawn above the bitmap lies over any of it. Window widgets and
// the native widgets in them have no GDK windows of their own: their
// allocations are all in the top-level's.
GdkRectangle BitmapOnlyArea(GtkWidget* widget, platform::Rect area) {
  GtkAllocation self;
  gtk_widget_get_allocation(widget, &self);
  GdkRectangle shown{self.x + area.x, self.y + area.y, area.width, area.height};
  if (!gdk_rectangle_intersect(&shown, &self, &shown) || AnyChildOver(widget, nullptr, shown)) return {};
  for (GtkWidget* w = widget; IsWindowWidget(w);) {
    GtkWidget* parent = gtk_widget_get_parent(w);
    if (parent == nullptr || !IsWindowWidget(parent)) break;
    GtkAllocation clip;
    gtk_widget_get_allocation(parent, &clip);
    if (!gdk_rectangle_intersect(&shown, &clip, &shown) || AnyChildOver(parent, w, shown)) return {};
    w = parent;
  }
  return shown;
}

// Paints `region` of an X11 GDK window with `paint`. The bitmap's pixels are
// opaque and painted once each: into an X window of its own they go directly,
// without the intermediate picture GDK makes for each frame it draws.
template <typename Paint>
void PaintOntoWindow(GdkWindow* window, const cairo_region_t* region, const Paint& paint) {
  if (!gdk_window_has_native(window) || gdk_window_get_scale_factor(window) != 1) {
    GdkDrawingContext* context = gdk_window_begin_draw_frame(window, region);
    paint(gdk_drawing_context_get_cairo_context(context));
    gdk_window_end_draw_frame(window, context);
    return;
  }
  cairo_surface_t* target =
      cairo_xlib_surface_create(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window),
                                GDK_VISUAL_XVISUAL(gdk_window_get_visual(window)), gdk_window_get_width(window),
                                gdk_window_get_height(window));
  cairo_t* cr = cairo_create(target);
  gdk_cairo_region(cr, region);
  cairo_clip(cr);
  paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(target);
  cairo_surface_destroy(target);
}

}  // namespace

namespace platform::gtk {

GtkWidget* NewWindowWidget(const Window& window, Size size) {
  auto* widget = static_cast<GtkWidget*>(g_object_new(zelvik_window_widget_get_type(), nullptr));
  ZelvikWindowWidget* self = Self(widget);
  self->window = &window;
  self->width = std::max(size.width, 0);
  self->height = std::max(size.height, 0);
  return widget;
}

void SetWindowWidgetSize(GtkWidget* widget, Size size) {
  ZelvikWindowWidget* self = Self(widget);
  int width = std::max(size.width, 0), height = std::max(size.height, 0);
  if (self->width == width && self->height == height) return;
  self->width = width;
  self->height = height;
  gtk_widget_queue_resize(widget);
}

void DetachWindowWidget(GtkWidget* widget) { Self(widget)->window = nullptr; }

void ShowWindowWidgetAreas(GtkWidget* widget, const std::vector<Rect>& areas) {
  if (!gtk_widget_is_drawable(widget)) return;
  ZelvikWindowWidget* self = Self(widget);
  GdkWindow* gdkWindow = gtk_widget_get_window(widget);
  const bool direct =
      self->window != nullptr && drawing == 0 && gdkWindow != nullptr && GDK_IS_X11_WINDOW(gdkWindow);
  cairo_region_t* shown = cairo_region_create();
  for (const Rect& area : areas) {
    if (area.Empty()) continue;
    const GdkRectangle only = direct ? BitmapOnlyArea(widget, area) : GdkRectangle{};
    if (only.width > 0 && only.height > 0) {
      cairo_region_union_rectangle(shown, &only);
    } else {
      RedrawWindowWidget(widget, area);
    }
  }
  if (cairo_region_is_empty(shown)) {
    cairo_region_destroy(shown);
    return;
  }
  GtkAllocation at;
  gtk_widget_get_allocation(widget, &at);
  // Child windows show their own bitmaps: the frame begun below covers exactly
  // what is painted in it, as the rest of it would reach the screen unpainted.
  const Bitmap& bitmap = self->window->Surface();
  cairo_region_t* uncovered =
      UncoveredArea(widget, std::min(bitmap.Width(), self->width), std::min(bitmap.Height(), self->height));
  cairo_region_translate(uncovered, at.x, at.y);
  cairo_region_intersect(shown, uncovered);
  cairo_region_destroy(uncovered);
  // Straight to the screen, outside GTK's frame cycle: nothing else is drawn
  // there, and the frame clock's work is saved for each of the 15 to 30 video
  // frames a second.
  auto* pixels = dynamic_cast<ScreenPixels*>(bitmap.Memory());
  const SharedPixmap* pixmap = pixels != nullptr ? pixels->Pixmap() : nullptr;
  if (cairo_region_is_empty(shown)) {
    // Nothing of the bitmap shows.
  } else if (pixmap != nullptr && pixmap->Fits(gdkWindow)) {
    // The server copies from the pixmap: no drawing on this side at all.
    for (int i = 0, n = cairo_region_num_rectangles(shown); i < n; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(shown, i, &r);
      pixmap->CopyTo(gdkWindow, {r.x - at.x, r.y - at.y, r.width, r.height}, {r.x, r.y});
    }
  } else {
    ++drawing;
    PaintOntoWindow(gdkWindow, shown, [&](cairo_t* cr) {
      cairo_translate(cr, at.x, at.y);
      PaintSurface(widget, cr, bitmap, self->width, self->height);
    });
    --drawing;
  }
  cairo_region_destroy(shown);
}

void RedrawWindowWidget(GtkWidget* widget, Rect area) {
  if (!gtk_widget_is_drawable(widget) || area.Empty()) return;
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  GdkWindow* gdkWindow = gtk_widget_get_window(toplevel);
  if (gdkWindow == nullptr) return;
  // The widget has no window of its own: it draws in the top-level's, at its allocation.
  int x = 0, y = 0;
  if (!gtk_widget_translate_coordinates(widget, toplevel, area.x, area.y, &x, &y)) return;
  GdkRectangle rect{x, y, area.width, area.height};
  gdk_window_invalidate_rect(gdkWindow, &rect, TRUE);
}

}  // namespace platform::gtk

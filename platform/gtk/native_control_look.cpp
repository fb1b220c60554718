/*
 * Builds the CSS that strips GTK entries and combo-box buttons of background, border, shadow and
 * outline and gives them a fixed font and the skin's text colour, and applies a style provider to
 * a widget and every widget below it.
 */
#include "platform/gtk/native_control_look.h"

#include "platform/gtk/list_view_look.h"

namespace platform::gtk {

namespace {

// Declarations shared by every rule of both style sheets, so both controls get the same bare look
// and font.
constexpr const char* kBare =
    " background-color: transparent; background-image: none; border: none; box-shadow: none;"
    " outline: none; min-height: 0; font-family: \"DejaVu Sans\"; font-size: 9pt;";

// gtk_container_forall also reaches a container's internal children, which is how the combo box's
// inner button gets the style; the provider is added at application priority.
void AddStyle(GtkWidget* widget, gpointer style) {
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(style),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), AddStyle, style);
}

}  // namespace

std::string EditCss(Colour text) {
  // The one colour is used for the text, the caret and, at half opacity, disabled text.
  std::string colour = CssColour(text);
  // The selection keeps fixed colours whatever the text colour is.
  return "entry, entry:focus, entry:backdrop {" + std::string(kBare) + " padding: 0 4px; color: " + colour +
         "; caret-color: " + colour + "; }\n"
         "entry:disabled { color: alpha(" + colour + ", 0.5); }\n"
         "entry selection { background-color: rgb(51,153,255); color: rgb(255,255,255); }\n";
}

std::string DropDownCss(Colour text) {
  std::string colour = CssColour(text);
  // Every button state is listed so that no hover, press or backdrop look of the theme shows
  // through.
  return "combobox button, combobox button:hover, combobox button:active, combobox button:checked,"
         " combobox button:backdrop {" + std::string(kBare) + " padding: 0 4px; color: " + colour + "; }\n"
         "combobox button:disabled { color: alpha(" + colour + ", 0.5); }\n"
         "combobox cellview, combobox arrow { color: inherit; }\n";
}

void StyleWidgetTree(GtkWidget* widget, GtkStyleProvider* style) { AddStyle(widget, style); }

}  // namespace platform::gtk

// The part of the classic map API (GMap2 and friends) that the player's map pages
// call, drawn with Leaflet. The map service appends a call of
// zelvikInstallMapApi with its settings:
//   tileUrl      the service's tile address, {z}/{x}/{y} and the access key
//   maxZoom      the deepest zoom the service answers
//   attribution  plain text shown for the tiles' source
//   css          Leaflet's style sheet
function zelvikInstallMapApi(settings) {
  'use strict';

  var defaultZoom = 14;
  var edgeShare = 0.2;
  var liveMaps = [];

  var style = document.createElement('style');
  style.textContent = settings.css + '\n.zelvik-pin { background: none; border: none; }\n';
  (document.head || document.documentElement).appendChild(style);

  function escapeHtml(text) {
    return String(text).replace(/[&<>"']/g, function (c) {
      return { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' }[c];
    });
  }

  // A red pin whose tip marks the place.
  var pinIcon = typeof L === 'undefined' ? null : L.divIcon({
    className: 'zelvik-pin',
    iconSize: [28, 40],
    iconAnchor: [14, 39],
    html: '<svg xmlns="http://www.w3.org/2000/svg" width="28" height="40" viewBox="0 0 28 40">' +
          '<path d="M14 39 C10 32 2 22 2 14 A12 12 0 0 1 26 14 C26 22 18 32 14 39 Z"' +
          ' fill="#e53935" stroke="#7f0000" stroke-width="1.5"/>' +
          '<circle cx="14" cy="14" r="4.5" fill="#ffffff"/></svg>'
  });

  // Numbers or numeric texts; a third argument is not used.
  function GLatLng(lat, lng) {
    this.lat_ = Number(lat);
    this.lng_ = Number(lng);
  }
  GLatLng.prototype.lat = function () { return this.lat_; };
  GLatLng.prototype.lng = function () { return this.lng_; };

  function isPlace(point) {
    return point instanceof GLatLng && isFinite(point.lat_) && isFinite(point.lng_);
  }

  function GMarker(point) {
    this.point_ = point;
    this.layer_ = null;
  }
  GMarker.prototype.getLatLng = function () { return this.point_; };
  // A marker put on the map right after another was taken off it (moveMap
  // does so every call) moves that one's pin: nothing is built, and only the
  // pin's old and new places are drawn again.
  GMarker.prototype.addTo_ = function (leafletMap, owner) {
    if (this.layer_ || !isPlace(this.point_)) return;
    var place = L.latLng(this.point_.lat_, this.point_.lng_);
    var spare = owner ? owner.takePin_() : null;
    if (spare) {
      if (!spare.getLatLng().equals(place)) spare.setLatLng(place);
      this.layer_ = spare;
      return;
    }
    this.layer_ = L.marker(place, { icon: pinIcon, interactive: false, keyboard: false }).addTo(leafletMap);
  };
  GMarker.prototype.remove_ = function (owner) {
    if (this.layer_ && owner) owner.keepPin_(this.layer_);
    else if (this.layer_) this.layer_.remove();
    this.layer_ = null;
  };

  function GSmallMapControl() {}
  GSmallMapControl.prototype.addTo_ = function (leafletMap) {
    L.control.zoom({ position: 'topleft' }).addTo(leafletMap);
  };

  // There is one map type, so there is nothing to choose.
  function GMapTypeControl() {}
  GMapTypeControl.prototype.addTo_ = function () {};

  function GMap2(container) {
    this.centred_ = false;
    this.sparePin_ = null;
    this.map_ = L.map(container, {
      zoomControl: false,
      attributionControl: false,
      fadeAnimation: false,
      maxZoom: settings.maxZoom
    });
    L.control.attribution({ prefix: false }).addAttribution(escapeHtml(settings.attribution)).addTo(this.map_);
    L.tileLayer(settings.tileUrl, { minZoom: 0, maxZoom: settings.maxZoom }).addTo(this.map_);
    liveMaps.push(this);
  }
  GMap2.prototype.addControl = function (control) {
    if (control && control.addTo_) control.addTo_(this.map_);
  };
  GMap2.prototype.setMapType = function () {};
  // Without a zoom the map keeps the one it shows, and the view it shows while
  // the point lies well inside it: the pin moves and the map stays, so a map
  // that follows a car is drawn again only when the car nears its edge. The
  // map jumps, as the old one did.
  GMap2.prototype.setCenter = function (point, zoom) {
    if (!isPlace(point)) return;
    if (zoom === undefined && this.centred_ && this.keepsInView_(point)) return;
    var level = zoom === undefined ? (this.centred_ ? this.map_.getZoom() : defaultZoom) : Number(zoom);
    if (!isFinite(level)) return;
    this.map_.setView([point.lat_, point.lng_], level, { animate: false });
    this.centred_ = true;
  };
  GMap2.prototype.getCenter = function () {
    var centre = this.map_.getCenter();
    return new GLatLng(centre.lat, centre.lng);
  };
  GMap2.prototype.getZoom = function () { return this.map_.getZoom(); };
  // The point is inside the view, at least a fifth of its width and height
  // away from each edge.
  GMap2.prototype.keepsInView_ = function (point) {
    var size = this.map_.getSize();
    var at = this.map_.latLngToContainerPoint([point.lat_, point.lng_]);
    return at.x >= size.x * edgeShare && at.x <= size.x * (1 - edgeShare) &&
           at.y >= size.y * edgeShare && at.y <= size.y * (1 - edgeShare);
  };
  GMap2.prototype.addOverlay = function (overlay) {
    if (overlay && overlay.addTo_) overlay.addTo_(this.map_, this);
  };
  GMap2.prototype.removeOverlay = function (overlay) {
    if (overlay && overlay.remove_) overlay.remove_(this);
  };
  // A pin taken off the map stays until the running script ends, for a marker
  // put on in the same run to take; then it goes.
  GMap2.prototype.keepPin_ = function (layer) {
    this.dropPin_();
    this.sparePin_ = layer;
    var self = this;
    Promise.resolve().then(function () {
      if (self.sparePin_ === layer) self.dropPin_();
    });
  };
  GMap2.prototype.takePin_ = function () {
    var pin = this.sparePin_;
    this.sparePin_ = null;
    return pin && this.map_.hasLayer(pin) ? pin : null;
  };
  GMap2.prototype.dropPin_ = function () {
    if (this.sparePin_) this.sparePin_.remove();
    this.sparePin_ = null;
  };

  window.GBrowserIsCompatible = function () { return pinIcon !== null; };
  window.GMap2 = GMap2;
  window.GLatLng = GLatLng;
  window.GMarker = GMarker;
  window.GSmallMapControl = GSmallMapControl;
  window.GMapTypeControl = GMapTypeControl;
  window.G_NORMAL_MAP = { name: 'Map' };
  window.GUnload = function () {
    liveMaps.forEach(function (map) { map.map_.remove(); });
    liveMaps = [];
  };
}

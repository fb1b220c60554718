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
  GMarker.prototype.addTo_ = function (leafletMap) {
    if (this.layer_ || !isPlace(this.point_)) return;
    this.layer_ = L.marker([this.point_.lat_, this.point_.lng_],
                           { icon: pinIcon, interactive: false, keyboard: false }).addTo(leafletMap);
  };
  GMarker.prototype.remove_ = function () {
    if (this.layer_) this.layer_.remove();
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
  // Without a zoom the map keeps the one it shows. The map jumps, as the old one did.
  GMap2.prototype.setCenter = function (point, zoom) {
    if (!isPlace(point)) return;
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
  GMap2.prototype.addOverlay = function (overlay) {
    if (overlay && overlay.addTo_) overlay.addTo_(this.map_);
  };
  GMap2.prototype.removeOverlay = function (overlay) {
    if (overlay && overlay.remove_) overlay.remove_();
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

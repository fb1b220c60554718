// The part of the classic map API (GMap2 and friends) that the player's map pages
// call, drawn with Leaflet. The map service appends a call of
// zelvikInstallMapApi with its settings:
//   tileUrl      the service's tile address, {z}/{x}/{y} and the access key
//   maxZoom      the deepest zoom the service answers
//   attribution  plain text shown for the tiles' source
//   journeyUrl   where a journey's GeoJSON lies, {id} for its id
//   css          Leaflet's style sheet
//
// Beyond that API, a journey: zelvikShowJourney(id, moment) draws the journey's
// route, marks and legend on the page's map and its timeline into the page's
// element #zelvik-timeline, where there is one; zelvikJourneyMoment(moment)
// moves the timeline's cursor. A click on the route, a mark or the timeline
// posts {"journey": id, "moment": seconds} to the player's message handler.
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

  installJourney(settings, liveMaps, escapeHtml);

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

// The journey's drawing: on every live map of the page, and on its timeline.
function installJourney(settings, liveMaps, escapeHtml) {
  'use strict';

  var shown = null;          // {id, data, layers}
  var timeline = null;       // {element, cursor, duration, width}
  var pendingMoment = 0;

  var style = document.createElement('style');
  style.textContent =
      '.zelvik-legend { background: rgba(20,24,30,0.85); color: #e8e8e8; font: 11px sans-serif;' +
      ' padding: 4px 6px; border-radius: 3px; line-height: 15px; }\n' +
      '.zelvik-legend i { display: inline-block; width: 14px; height: 4px; margin: 0 5px 2px 0;' +
      ' vertical-align: middle; }\n' +
      '#zelvik-timeline { position: relative; overflow: hidden; cursor: pointer; user-select: none; }\n' +
      '#zelvik-timeline canvas { position: absolute; left: 0; top: 0; }\n' +
      '#zelvik-timeline .zelvik-cursor { position: absolute; top: 0; bottom: 0; width: 2px;' +
      ' margin-left: -1px; background: #ffffff; pointer-events: none; }\n';
  (document.head || document.documentElement).appendChild(style);

  // Speed bands in km/h, slow to fast.
  var bands = [
    { below: 30, colour: '#4fc3f7', label: '< 30' },
    { below: 60, colour: '#66bb6a', label: '30 \u2013 60' },
    { below: 90, colour: '#ffa726', label: '60 \u2013 90' },
    { below: Infinity, colour: '#ef5350', label: '\u2265 90 km/h' }
  ];
  var noSpeedColour = '#9e9e9e';
  var eventColours = { EVT: '#ff1744', MAN: '#ffd600', G: '#ff9100' };

  function band(speed) {
    if (typeof speed !== 'number' || !isFinite(speed)) return -1;
    for (var i = 0; i < bands.length; ++i) if (speed < bands[i].below) return i;
    return bands.length - 1;
  }

  function post(moment) {
    if (!shown) return;
    var handlers = window.webkit && window.webkit.messageHandlers;
    if (!handlers || !handlers.zelvik) return;
    var whole = Math.max(0, Math.min(Math.round(moment), shown.data.duration - 1));
    handlers.zelvik.postMessage(JSON.stringify({ journey: shown.id, moment: whole }));
  }

  function featuresOf(data, mark) {
    return (data.features || []).filter(function (f) {
      return f && f.properties && f.properties.mark === mark && f.geometry;
    });
  }

  function latLng(coordinates) { return [Number(coordinates[1]), Number(coordinates[0])]; }

  // The route's moment nearest to a place on the map.
  function nearestMoment(route, at) {
    var points = route.geometry.coordinates, moments = route.properties.moments;
    var best = 0, bestDistance = Infinity;
    for (var i = 0; i < points.length; ++i) {
      var dLat = points[i][1] - at.lat, dLng = (points[i][0] - at.lng) * Math.cos(at.lat * Math.PI / 180);
      var d = dLat * dLat + dLng * dLng;
      if (d < bestDistance) { bestDistance = d; best = i; }
    }
    return moments[best];
  }

  function drawRoute(leafletMap, data, layers) {
    featuresOf(data, 'route').forEach(function (route) {
      var points = route.geometry.coordinates, speeds = route.properties.speeds || [];
      // One line per run of steps in one speed band (a step takes its end's speed);
      // each run begins where the last ended.
      var start = 0;
      for (var i = 2; i <= points.length; ++i) {
        if (i < points.length && band(speeds[i]) === band(speeds[start + 1])) continue;
        var b = band(speeds[start + 1]);
        var line = L.polyline(points.slice(start, i).map(latLng),
                              { color: b < 0 ? noSpeedColour : bands[b].colour, weight: 5, opacity: 0.9 });
        line.on('click', function (e) { post(nearestMoment(route, e.latlng)); });
        layers.push(line.addTo(leafletMap));
        start = i - 1;
      }
    });
    [['start', '#00e676'], ['end', '#212121']].forEach(function (mark) {
      featuresOf(data, mark[0]).forEach(function (f) {
        var circle = L.circleMarker(latLng(f.geometry.coordinates),
                                    { radius: 7, color: '#ffffff', weight: 2, fillColor: mark[1], fillOpacity: 1 });
        circle.on('click', function () { post(f.properties.moment); });
        layers.push(circle.addTo(leafletMap));
      });
    });
    featuresOf(data, 'event').forEach(function (f) {
      var colour = eventColours[f.properties.event] || eventColours.G;
      var circle = L.circleMarker(latLng(f.geometry.coordinates),
                                  { radius: 6, color: '#000000', weight: 1, fillColor: colour, fillOpacity: 0.95 });
      circle.on('click', function () { post(f.properties.moment); });
      layers.push(circle.addTo(leafletMap));
    });
    var legend = L.control({ position: 'bottomright' });
    legend.onAdd = function () {
      var box = L.DomUtil.create('div', 'zelvik-legend');
      box.innerHTML = bands.map(function (b) {
        return '<i style="background:' + b.colour + '"></i>' + escapeHtml(b.label);
      }).join('<br>');
      return box;
    };
    legend.addTo(leafletMap);
    layers.push(legend);
  }

  function drawTimeline(element, data) {
    element.innerHTML = '';
    var width = element.clientWidth, height = element.clientHeight;
    var duration = Math.max(1, data.duration);
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    element.appendChild(canvas);
    var g = canvas.getContext('2d');
    var x = function (moment) { return moment * width / duration; };
    g.fillStyle = '#15191f';
    g.fillRect(0, 0, width, height);
    // The clips: event clips shaded, a line where each begins.
    (data.clips || []).forEach(function (clip) {
      if (clip.kind === 'EVT' || clip.kind === 'MAN') {
        g.fillStyle = clip.kind === 'EVT' ? 'rgba(255,23,68,0.18)' : 'rgba(255,214,0,0.15)';
        g.fillRect(x(clip.offset), 0, Math.max(1, x(clip.seconds)), height);
      }
      g.fillStyle = '#3c4653';
      g.fillRect(Math.floor(x(clip.offset)), 0, 1, height);
    });
    // The speed profile, coloured as the route.
    var speeds = data.speeds || [], top = 12, floor = height - 2;
    var fastest = 0;
    speeds.forEach(function (s) { if (typeof s === 'number' && isFinite(s)) fastest = Math.max(fastest, s); });
    if (fastest > 0) {
      var step = width / speeds.length;
      speeds.forEach(function (s, i) {
        if (typeof s !== 'number' || !isFinite(s)) return;
        var h = Math.max(1, (floor - top) * Math.min(s, fastest) / fastest);
        g.fillStyle = bands[band(s)].colour;
        g.fillRect(i * step, floor - h, Math.max(1, step), h);
      });
    }
    // The events: a mark at the top.
    (data.events || []).forEach(function (e) {
      var at = x(e.moment);
      g.fillStyle = eventColours[e.event] || eventColours.G;
      g.beginPath();
      g.moveTo(at - 5, 0);
      g.lineTo(at + 5, 0);
      g.lineTo(at, 10);
      g.closePath();
      g.fill();
    });
    var cursor = document.createElement('div');
    cursor.className = 'zelvik-cursor';
    element.appendChild(cursor);
    timeline = { element: element, cursor: cursor, duration: duration, width: width };
    moveCursor(pendingMoment);

    // A press on an event's mark goes to the event; anywhere else to that moment.
    // A drag moves the cursor and goes where it is let go.
    var momentAt = function (clientX) {
      var left = element.getBoundingClientRect().left;
      return Math.max(0, Math.min(duration - 1, Math.floor((clientX - left) * duration / width)));
    };
    var eventNear = function (clientX, clientY) {
      var top = element.getBoundingClientRect().top;
      if (clientY - top > 14) return null;
      var left = element.getBoundingClientRect().left, found = null, nearest = 6;
      (data.events || []).forEach(function (e) {
        var d = Math.abs(x(e.moment) - (clientX - left));
        if (d <= nearest) { nearest = d; found = e.moment; }
      });
      return found;
    };
    var dragging = false;
    element.onmousedown = function (e) {
      if (e.button !== 0) return;
      dragging = true;
      var event = eventNear(e.clientX, e.clientY);
      moveCursor(event !== null ? event : momentAt(e.clientX));
      e.preventDefault();
    };
    element.onmousemove = function (e) {
      if (dragging) moveCursor(momentAt(e.clientX));
    };
    var release = function (e) {
      if (!dragging) return;
      dragging = false;
      var event = eventNear(e.clientX, e.clientY);
      post(event !== null ? event : momentAt(e.clientX));
    };
    element.onmouseup = release;
    element.onmouseleave = release;
  }

  function moveCursor(moment) {
    pendingMoment = Number(moment) || 0;
    if (!timeline) return;
    timeline.cursor.style.left = (Math.min(pendingMoment, timeline.duration) * timeline.width / timeline.duration) + 'px';
  }

  function show(id, data) {
    if (shown) shown.layers.forEach(function (layer) { layer.remove(); });
    shown = { id: id, data: data, layers: [] };
    if (typeof L !== 'undefined') liveMaps.forEach(function (map) { drawRoute(map.map_, data, shown.layers); });
    var element = document.getElementById('zelvik-timeline');
    if (element) drawTimeline(element, data);
  }

  window.zelvikShowJourney = function (id, moment) {
    var number = Number(id);
    if (!/^[0-9]{1,9}$/.test(String(id))) return;
    pendingMoment = Number(moment) || 0;
    var request = new XMLHttpRequest();
    request.open('GET', settings.journeyUrl.replace('{id}', String(number)));
    request.onload = function () {
      if (request.status !== 200) return;
      var data;
      try { data = JSON.parse(request.responseText); } catch (e) { return; }
      if (!data || data.journey !== number) return;
      show(number, data);
      document.documentElement.setAttribute('data-zelvik-journey', String(number));
    };
    request.send();
  };

  window.zelvikJourneyMoment = function (moment) { moveCursor(moment); };
}

// A stand-in of the online map service's script, served to the map page in
// tests in place of the real one. It offers the part of the maps API the
// page uses (maps, geodesic lines, markers with an image and a label),
// records every object the page creates and every change it makes, and
// calls back the function named in its address's "callback" item, as the
// real script does once it has loaded.
//
// Tests read the record back with vrinStandIn.summary() and friends; after
// each burst of calls the page's title becomes "standin <n>", n counting the
// bursts, so that a test can wait for the page to be done drawing. The
// stand-in paints the map on a canvas only when asked (vrinStandIn.paint()),
// for screenshots: painting is the map service's own work, not the page's.
(function () {
    'use strict';

    var record = {
        maps: [], lines: [], markers: [], centres: [], bursts: 0,
        key: null, callback: null
    };

    function literal(position) {
        if (position && typeof position.lat === 'function')
            return { lat: position.lat(), lng: position.lng() };
        return { lat: Number(position.lat), lng: Number(position.lng) };
    }

    function LatLng(lat, lng) {
        this.latitude = lat;
        this.longitude = lng;
    }
    LatLng.prototype.lat = function () { return this.latitude; };
    LatLng.prototype.lng = function () { return this.longitude; };

    function Point(x, y) {
        this.x = x;
        this.y = y;
    }

    function Size(width, height) {
        this.width = width;
        this.height = height;
    }

    // A burst of calls ends when the page's handler returns: the title then
    // counts it.
    var burstPending = false;
    function changed() {
        if (burstPending)
            return;
        burstPending = true;
        setTimeout(function () {
            burstPending = false;
            record.bursts += 1;
            document.title = 'standin ' + record.bursts;
        }, 0);
    }

    function MapObject(element, options) {
        this.element = element;
        this.options = options;
        this.center = literal(options.center);
        this.zoom = options.zoom;
        this.canvas = document.createElement('canvas');
        this.canvas.style.display = 'block';
        this.canvas.style.width = '100%';
        this.canvas.style.height = '100%';
        element.appendChild(this.canvas);
        record.maps.push(this);
        changed();
    }
    MapObject.prototype.setCenter = function (position) {
        this.center = literal(position);
        record.centres.push(this.center);
        changed();
    };
    MapObject.prototype.getCenter = function () {
        return new LatLng(this.center.lat, this.center.lng);
    };
    MapObject.prototype.getZoom = function () { return this.zoom; };

    function Polyline(options) {
        this.path = (options.path || []).map(literal);
        this.geodesic = options.geodesic;
        this.strokeColor = options.strokeColor;
        this.strokeOpacity = options.strokeOpacity;
        this.strokeWeight = options.strokeWeight;
        this.map = null;
        record.lines.push(this);
        this.setMap(options.map || null);
    }
    Polyline.prototype.setMap = function (map) {
        this.map = map || null;
        changed();
    };
    Polyline.prototype.getMap = function () { return this.map; };

    function Marker(options) {
        this.position = literal(options.position);
        this.icon = options.icon || null;
        this.label = options.label || null;
        this.visible = options.visible !== false;
        this.moves = 0;
        this.map = null;
        record.markers.push(this);
        this.setMap(options.map || null);
    }
    Marker.prototype.setMap = function (map) {
        this.map = map || null;
        changed();
    };
    Marker.prototype.getMap = function () { return this.map; };
    Marker.prototype.setPosition = function (position) {
        this.position = literal(position);
        this.moves += 1;
        changed();
    };
    Marker.prototype.getPosition = function () {
        return new LatLng(this.position.lat, this.position.lng);
    };
    Marker.prototype.setVisible = function (visible) {
        this.visible = !!visible;
        changed();
    };
    Marker.prototype.getVisible = function () { return this.visible; };

    // --- Drawing, in Web Mercator pixels around the map's centre ---

    var images = {};
    function image(url) {
        if (!images[url]) {
            images[url] = new Image();
            images[url].src = url;
        }
        return images[url];
    }

    function project(position, zoom) {
        var world = 256 * Math.pow(2, zoom);
        var sine = Math.sin(position.lat * Math.PI / 180);
        return {
            x: (position.lng + 180) / 360 * world,
            y: (0.5 - Math.log((1 + sine) / (1 - sine)) / (4 * Math.PI)) * world
        };
    }

    function render() {
        record.maps.forEach(function (map) {
            var canvas = map.canvas;
            var width = map.element.clientWidth;
            var height = map.element.clientHeight;
            canvas.width = width;
            canvas.height = height;
            var context = canvas.getContext('2d');
            context.fillStyle = '#2f3d2a';
            context.fillRect(0, 0, width, height);
            var centre = project(map.center, map.zoom);
            function screen(position) {
                var p = project(position, map.zoom);
                return { x: p.x - centre.x + width / 2, y: p.y - centre.y + height / 2 };
            }
            record.lines.forEach(function (line) {
                if (line.map !== map || line.path.length < 2)
                    return;
                context.globalAlpha = line.strokeOpacity === undefined ? 1 : line.strokeOpacity;
                context.strokeStyle = line.strokeColor;
                context.lineWidth = line.strokeWeight;
                context.lineCap = 'round';
                context.beginPath();
                line.path.forEach(function (position, i) {
                    var p = screen(position);
                    if (i === 0)
                        context.moveTo(p.x, p.y);
                    else
                        context.lineTo(p.x, p.y);
                });
                context.stroke();
            });
            context.globalAlpha = 1;
            record.markers.forEach(function (marker) {
                if (marker.map !== map || !marker.visible)
                    return;
                var p = screen(marker.position);
                var icon = marker.icon || {};
                var anchor = icon.anchor || new Point(0, 0);
                var left = p.x - anchor.x;
                var top = p.y - anchor.y;
                if (icon.url) {
                    var picture = image(icon.url);
                    if (picture.complete && picture.naturalWidth > 0) {
                        var size = icon.scaledSize || new Size(picture.naturalWidth, picture.naturalHeight);
                        context.drawImage(picture, left, top, size.width, size.height);
                    }
                }
                if (marker.label) {
                    var origin = icon.labelOrigin || anchor;
                    context.fillStyle = marker.label.color || 'black';
                    context.font = 'bold 11px DejaVu Sans, sans-serif';
                    context.textAlign = 'center';
                    context.textBaseline = 'middle';
                    context.fillText(marker.label.text, left + origin.x, top + origin.y);
                }
            });
            context.fillStyle = 'rgba(255, 255, 255, 0.8)';
            context.font = '12px DejaVu Sans, sans-serif';
            context.textAlign = 'left';
            context.textBaseline = 'bottom';
            context.fillText('Map service stand-in, zoom ' + map.zoom, 8, height - 8);
        });
    }

    // --- What the tests read back ---

    function onMap(object) {
        return object.map !== null;
    }

    function markerImage(marker) {
        var url = marker.icon && marker.icon.url ? String(marker.icon.url) : '';
        return url.substring(url.lastIndexOf('/') + 1);
    }

    window.vrinStandIn = {
        record: record,
        // Paints the maps on their canvas; false while a marker image is
        // still loading (it then shows as a label alone).
        paint: function () {
            record.markers.forEach(function (marker) {
                if (marker.icon && marker.icon.url)
                    image(marker.icon.url);
            });
            render();
            return Object.keys(images).every(function (url) { return images[url].complete; });
        },
        // Counts of what is on the map, and what the map script was given.
        summary: function () {
            var map = record.maps.length ? record.maps[record.maps.length - 1] : null;
            return {
                maps: record.maps.length,
                centre: map ? map.center : null,
                zoom: map ? map.zoom : null,
                mapTypeId: map ? map.options.mapTypeId : null,
                streetViewControl: map ? map.options.streetViewControl : null,
                lines: record.lines.filter(onMap).length,
                markers: record.markers.filter(onMap).length,
                visibleMarkers: record.markers.filter(function (m) { return onMap(m) && m.visible; }).length,
                key: record.key,
                callback: record.callback,
                bursts: record.bursts
            };
        },
        // The lines on the map, oldest first.
        lines: function () {
            return record.lines.filter(onMap).map(function (line) {
                return {
                    path: line.path, geodesic: line.geodesic, strokeColor: line.strokeColor,
                    strokeOpacity: line.strokeOpacity, strokeWeight: line.strokeWeight
                };
            });
        },
        // The markers on the map, oldest first, by their image's file name.
        markers: function () {
            return record.markers.filter(onMap).map(function (marker) {
                var icon = marker.icon || {};
                return {
                    image: markerImage(marker), position: marker.position, visible: marker.visible,
                    label: marker.label ? marker.label.text : null,
                    labelColor: marker.label ? marker.label.color : null,
                    anchor: icon.anchor ? [icon.anchor.x, icon.anchor.y] : null,
                    labelOrigin: icon.labelOrigin ? [icon.labelOrigin.x, icon.labelOrigin.y] : null,
                    moves: marker.moves
                };
            });
        }
    };

    window.google = {
        maps: {
            Map: MapObject, Polyline: Polyline, Marker: Marker, LatLng: LatLng, Point: Point,
            Size: Size, MapTypeId: { SATELLITE: 'satellite', ROADMAP: 'roadmap' }
        }
    };

    var script = document.currentScript;
    var address = new URL(script ? script.src : 'about:blank');
    record.key = address.searchParams.get('key');
    record.callback = address.searchParams.get('callback');
    setTimeout(function () {
        if (record.callback && typeof window[record.callback] === 'function')
            window[record.callback]();
    }, 0);
})();

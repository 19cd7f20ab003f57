// The map page: draws the laps the program sends on the map service's
// imagery. It does nothing on its own; every change comes from the program,
// as a call of initMap or centerMap, or as a message of the channel object
// "jsConnector". Messages are JSON texts, parsed here, never evaluated.
'use strict';

// Set by the program before this script runs (map script address with its
// key, cursor image addresses).
var pageSettings = window.vrinPageSettings || {};

// How long the page waits for the map script before it tells the program
// that it is up, without a map.
var mapScriptTimeoutMs = 15000;

var map = null;
// The display options; the start values show the markers and draw
// comparisons without acceleration colours.
var options = { minMax: true, landmarks: true };
// The last reference and compared laps received, parsed; no compared lap
// means single-lap mode.
var firstLapData = null;
var secondLapData = null;

var firstLapLines = [];
var secondLapLines = [];
var minSpeedMarkers = [];
var maxSpeedMarkers = [];
var landmarksList = [];

var firstCursorTarget = null;
var firstCursorRabbit = null;
var secondCursor = null;

// --- Messages and positions ---

// The parsed message, or null (logged) for a text that is not a JSON object.
function parseMessage(text, handler) {
    try {
        var value = JSON.parse(text);
        if (value !== null && typeof value === 'object' && !Array.isArray(value))
            return value;
    } catch (error) {
        // Reported below.
    }
    console.error(handler + ': the message is not a JSON object, ignored');
    return null;
}

function listOf(value) {
    return Array.isArray(value) ? value : [];
}

// A position the map can show, or null: a point recorded without a GPS fix
// holds the largest float in both coordinates.
function latLng(lat, lng) {
    if (typeof lat !== 'number' || typeof lng !== 'number' || !isFinite(lat) || !isFinite(lng)
        || Math.abs(lat) > 90 || Math.abs(lng) > 180)
        return null;
    return { lat: lat, lng: lng };
}

function pointPosition(point) {
    return point !== null && typeof point === 'object'
        ? latLng(point.dataCoordY, point.dataCoordX) : null;
}

// "lat°, lng°" as the program writes it: split at the commas, degree signs
// dropped, leading blanks ignored, further parts ignored.
function parseCoordinates(coordinates) {
    var parts = String(coordinates).split(',');
    if (parts.length < 2)
        return null;
    return latLng(parseFloat(parts[0].replace('°', '')), parseFloat(parts[1].replace('°', '')));
}

// --- Colours ---

function hexByte(value) {
    var text = Math.min(255, Math.max(0, value)).toString(16);
    return text.length < 2 ? '0' + text : text;
}

function ratioOf(value, extreme) {
    if (!isFinite(value) || !isFinite(extreme) || extreme === 0)
        return 0;
    return Math.min(1, Math.max(0, value / extreme));
}

// The colour of a point with computed acceleration a in a lap with the
// given extremes: pure green at the strongest acceleration, pure red at the
// strongest deceleration, #646400 without either. decelMax may be negative
// (a lap cut from a session) or its magnitude (a lap copy).
function accelerationColour(a, accelMax, decelMax) {
    var red;
    var green;
    if (typeof a === 'number' && a > 0) {
        var up = ratioOf(a, accelMax);
        red = Math.round(100 - 100 * up);
        green = Math.round(155 * up) + 100;
    } else {
        var down = ratioOf(Math.abs(Number(a)), Math.abs(Number(decelMax)));
        red = Math.round(155 * down) + 100;
        green = Math.round(100 - 100 * down);
    }
    return '#' + hexByte(red) + hexByte(green) + '00';
}

// --- Lists of markers and lines ---

function clearArray(list) {
    for (var i = 0; i < list.length; i++)
        list[i].setMap(null);
    list.length = 0;
}

function setVisible(list, visible) {
    for (var i = 0; i < list.length; i++)
        list[i].setVisible(visible);
}

function hideSpeedMarkers() {
    setVisible(minSpeedMarkers, false);
    setVisible(maxSpeedMarkers, false);
}

// --- Drawing ---

function segment(from, to, colour, weight) {
    return new google.maps.Polyline({
        path: [from, to], geodesic: true, strokeColor: colour, strokeOpacity: 1,
        strokeWeight: weight, map: map
    });
}

// One line per pair of neighbouring points, coloured by the first point's
// acceleration, for i below count: the reference lap stops at its own last
// point, the compared lap closes back to its first one.
function drawGradient(lap, lines, count, weight) {
    var points = listOf(lap.lapPoints);
    for (var i = 0; i < count; i++) {
        var from = pointPosition(points[i]);
        var to = pointPosition(points[i + 1]);
        if (from === null || to === null)
            continue;
        var colour = accelerationColour(points[i].dataAccelXPHComputed, lap.accelMax, lap.decelMax);
        lines.push(segment(from, to, colour, weight));
    }
}

// One line through the lap's own points (the repeated first point left out).
function drawPlain(lap, lines, colour, weight) {
    var points = listOf(lap.lapPoints);
    var path = [];
    for (var i = 0; i < points.length - 1; i++) {
        var position = pointPosition(points[i]);
        if (position !== null)
            path.push(position);
    }
    lines.push(new google.maps.Polyline({
        path: path, geodesic: true, strokeColor: colour, strokeOpacity: 0.7, strokeWeight: weight,
        map: map
    }));
}

function speedMarker(point, image) {
    return new google.maps.Marker({
        position: pointPosition(point), map: map,
        icon: { url: image, anchor: new google.maps.Point(16, 32), labelOrigin: new google.maps.Point(16, 11) },
        // A speed that is not a number comes as null.
        label: { text: typeof point.dataSpeed === 'number' ? String(point.dataSpeed) : '-', color: 'white' }
    });
}

function drawSpeedMarkers(points, image, markers) {
    points = listOf(points);
    for (var i = 0; i < points.length; i++) {
        if (pointPosition(points[i]) !== null)
            markers.push(speedMarker(points[i], image));
    }
}

// The flags of the lap's landmarks, labelled by their place in the list:
// "P1", "P2"... and "Start" for the last one.
function drawLandmarks(landmarks) {
    clearArray(landmarksList);
    landmarks = listOf(landmarks);
    for (var i = 0; i < landmarks.length; i++) {
        var position = landmarks[i] !== null && typeof landmarks[i] === 'object'
            ? latLng(landmarks[i].lat, landmarks[i].lng) : null;
        if (position === null)
            continue;
        var last = i === landmarks.length - 1;
        landmarksList.push(new google.maps.Marker({
            position: position, map: map,
            icon: {
                url: last ? 'landmarkGreen.png' : 'landmark.png',
                anchor: new google.maps.Point(16, 48), labelOrigin: new google.maps.Point(25, 18)
            },
            label: { text: last ? 'Start' : 'P' + (i + 1), color: 'white' }
        }));
    }
    if (options.landmarks === 'false')
        setVisible(landmarksList, false);
}

function drawFirstLapLandmarks(lap) {
    clearArray(minSpeedMarkers);
    clearArray(maxSpeedMarkers);
    drawSpeedMarkers(lap.minSpeeds, 'min_speed_marker.png', minSpeedMarkers);
    drawSpeedMarkers(lap.maxSpeeds, 'max_speed_marker.png', maxSpeedMarkers);
    drawLandmarks(lap.landmarks);
}

function drawFirstLapGradient(lap) {
    clearArray(firstLapLines);
    drawFirstLapLandmarks(lap);
    drawGradient(lap, firstLapLines, listOf(lap.lapPoints).length - 2, 5);
    if (options.minMax === 'false')
        hideSpeedMarkers();
}

function drawFirstLap(lap) {
    clearArray(firstLapLines);
    drawFirstLapLandmarks(lap);
    drawPlain(lap, firstLapLines, '#00FF00', 4);
    if (options.minMax === 'false')
        hideSpeedMarkers();
}

function drawSecondLapGradient(lap) {
    clearArray(secondLapLines);
    drawGradient(lap, secondLapLines, listOf(lap.lapPoints).length - 1, 3);
}

function drawSecondLap(lap) {
    clearArray(secondLapLines);
    drawPlain(lap, secondLapLines, '#FF0000', 5);
}

// The target follows the reference lap alone, the rabbit races the turtle.
function showCursorsOfMode() {
    var single = secondLapData === null;
    if (firstCursorRabbit !== null)
        firstCursorRabbit.setVisible(!single);
    if (firstCursorTarget !== null)
        firstCursorTarget.setVisible(single);
}

function forgetSecondLap() {
    secondLapData = null;
    clearArray(secondLapLines);
    if (secondCursor !== null) {
        secondCursor.setMap(null);
        secondCursor = null;
    }
}

function showOneLap(lap) {
    firstLapData = lap;
    forgetSecondLap();
    if (map !== null)
        drawFirstLapGradient(lap);
    showCursorsOfMode();
}

function showTwoLaps(first, second) {
    firstLapData = first;
    secondLapData = second;
    if (map !== null) {
        if (options.compareGradient === 'true') {
            drawSecondLapGradient(second);
            drawFirstLapGradient(first);
        } else {
            drawSecondLap(second);
            drawFirstLap(first);
        }
        hideSpeedMarkers();
    }
    showCursorsOfMode();
}

// Draws the stored lap or laps again (new options, or a map just created).
function redraw() {
    if (secondLapData !== null)
        showTwoLaps(firstLapData, secondLapData);
    else if (firstLapData !== null)
        showOneLap(firstLapData);
}

function cursorImage(setting, ownImage, anchor) {
    return {
        url: setting || ownImage, anchor: anchor,
        size: new google.maps.Size(32, 32), scaledSize: new google.maps.Size(32, 32)
    };
}

function cursor(position, setting, ownImage, anchor) {
    return new google.maps.Marker({
        position: position, map: map, icon: cursorImage(setting, ownImage, anchor)
    });
}

// --- Handlers of the program's calls and messages ---

function mapScriptLoaded() {
    return typeof google === 'object' && google !== null && typeof google.maps === 'object'
        && typeof google.maps.Map === 'function';
}

// Creates the map centred on the coordinates, or centres the one there is.
// Returns whether the page shows a map, which the program reports to the
// user: without the map script (offline, no key) there is none.
function initMap(coordinates) {
    var centre = parseCoordinates(coordinates);
    if (centre === null) {
        console.error('initMap: unreadable coordinates "' + coordinates + '"');
        return map !== null;
    }
    if (map !== null) {
        map.setCenter(centre);
        return true;
    }
    if (!mapScriptLoaded())
        return false;
    map = new google.maps.Map(document.getElementById('map'), {
        zoom: 16, center: centre, mapTypeId: google.maps.MapTypeId.SATELLITE,
        streetViewControl: false
    });
    redraw();
    return true;
}

function centerMap(coordinates) {
    return initMap(coordinates);
}

function drawOneLap(data) {
    var lap = parseMessage(data, 'drawOneLap');
    if (lap !== null)
        showOneLap(lap);
}

// No session is shown: nothing of a lap stays on the map, and a lap
// received later is drawn afresh.
function clearLaps() {
    firstLapData = null;
    forgetSecondLap();
    clearArray(firstLapLines);
    clearArray(minSpeedMarkers);
    clearArray(maxSpeedMarkers);
    clearArray(landmarksList);
    if (firstCursorTarget !== null)
        firstCursorTarget.setMap(null);
    if (firstCursorRabbit !== null)
        firstCursorRabbit.setMap(null);
    firstCursorTarget = null;
    firstCursorRabbit = null;
}

function drawTwoLaps(dataFirstLap, dataSecondLap) {
    var first = parseMessage(dataFirstLap, 'drawTwoLaps');
    var second = parseMessage(dataSecondLap, 'drawTwoLaps');
    if (first !== null && second !== null)
        showTwoLaps(first, second);
}

function drawCursor(data) {
    var point = parseMessage(data, 'drawCursor');
    var position = point === null ? null : pointPosition(point);
    if (position === null || map === null)
        return;
    if (firstCursorTarget === null && firstCursorRabbit === null) {
        firstCursorTarget = cursor(position, pageSettings.cursorTarget, 'cursor_target.png',
                                   new google.maps.Point(12, 12));
        firstCursorRabbit = cursor(position, pageSettings.cursorRabbit, 'cursor_rabbit.png',
                                   new google.maps.Point(16, 16));
    } else {
        firstCursorTarget.setPosition(position);
        firstCursorRabbit.setPosition(position);
    }
    showCursorsOfMode();
    map.setCenter(position);
}

function drawSecondCursor(data) {
    var point = parseMessage(data, 'drawSecondCursor');
    var position = point === null ? null : pointPosition(point);
    if (position === null || map === null)
        return;
    if (secondCursor === null)
        secondCursor = cursor(position, pageSettings.cursorTurtle, 'cursor_turtle.png',
                              new google.maps.Point(16, 16));
    else
        secondCursor.setPosition(position);
}

function setOptions(data) {
    var received = parseMessage(data, 'setOptions');
    if (received === null)
        return;
    options = received;
    redraw();
}

// --- Start ---

// Loads the map script, then calls done: once the script has called back,
// failed to load or kept the page waiting too long, or at once when no
// script is set.
function loadMapScript(done) {
    if (!pageSettings.mapScript) {
        done();
        return;
    }
    var finished = false;
    var timer = null;
    function finish() {
        if (finished)
            return;
        finished = true;
        clearTimeout(timer);
        done();
    }
    window.vrinMapScriptLoaded = finish;
    timer = setTimeout(function () {
        console.warn('The map script did not answer in time: the page shows no map');
        finish();
    }, mapScriptTimeoutMs);
    var address = new URL(pageSettings.mapScript);
    address.searchParams.set('callback', 'vrinMapScriptLoaded');
    var element = document.createElement('script');
    element.src = address.href;
    element.async = true;
    element.onerror = function () {
        console.warn('The map script cannot be loaded: the page shows no map');
        finish();
    };
    document.head.appendChild(element);
}

function startPage() {
    new QWebChannel(qt.webChannelTransport, function (channel) {
        var connector = channel.objects.jsConnector;
        connector.drawOneLap.connect(drawOneLap);
        connector.drawTwoLaps.connect(drawTwoLaps);
        connector.drawCursor.connect(drawCursor);
        connector.drawSecondCursor.connect(drawSecondCursor);
        connector.setOptions.connect(setOptions);
        connector.sendTextToJS.connect(function () {});
        options = { minMax: true, landmarks: true };
        loadMapScript(function () {
            connector.connected();
        });
    });
}

document.addEventListener('DOMContentLoaded', startPage);

/*
 * Holds two fixed pieces of JavaScript for the exported pages, one opening pop-up windows and one
 * keeping layers in place while the page scrolls, and writes them out line by line. Each script is
 * a list with one entry per line of output, which ecrireScript passes in order to the page. The
 * lists hold no script tags, so these have to be written around them. The scripts only define
 * functions: a page must call them with its own values for anything to happen.
 */
#include "web/WebScripts.h"

namespace ombrix::web {

// The script turns its five last arguments into the yes or no words that window.open expects in
// its feature string: left 10, top 20 and a false toolbar give
// "left=10,top=20,...,toolbar=no,...". They are tested for truth, so pass true/false or 1/0; the
// text 'no' is not empty and would count as yes.
const QStringList &HTML_Script_Popup()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The raw strings end only at a parenthesis, underscore and quote in a row, which lets
    // the script keep its own quotes and parentheses; no script line may contain that sequence.
    // The comment marks on the first and last lines hide the code from browsers without scripting,
    // and the slashes before the closing mark keep it from being read as JavaScript.
    static const QStringList lines{
    QStringLiteral(R"_(<!--)_"),
    QStringLiteral(R"_(function na_open_window(name, url, left, top, width, height, toolbar, menubar, statusbar, scrollbar, resizable))_"),
    QStringLiteral(R"_({)_"),
    QStringLiteral(R"_(  toolbar_str = toolbar ? 'yes' : 'no';)_"),
    QStringLiteral(R"_(  menubar_str = menubar ? 'yes' : 'no';)_"),
    QStringLiteral(R"_(  statusbar_str = statusbar ? 'yes' : 'no';)_"),
    QStringLiteral(R"_(  scrollbar_str = scrollbar ? 'yes' : 'no';)_"),
    QStringLiteral(R"_(  resizable_str = resizable ? 'yes' : 'no';)_"),
    QStringLiteral(R"_(  window.open(url, name, 'left='+left+',top='+top+',width='+width+',height='+height+',toolbar='+toolbar_str+',menubar='+menubar_str+',status='+statusbar_str+',scrollbars='+scrollbar_str+',resizable='+resizable_str);)_"),
    QStringLiteral(R"_(})_"),
    QString(),
    QStringLiteral(R"_(// -->)_"),
    };
    return lines;
}

// ombrix_init_float_layers takes pairs of a layer name and a position code, so four arguments make
// an array of two layers. It stores each layer's starting place and code on the layer itself, then
// starts a timer that runs ombrix_process_float_layers every 200 ms to place the layers again from
// the current scroll offsets. An empty name returns before the timer is set, and no layer then
// follows the scrolling.
const QStringList &HTML_Script_Calques()
{
    // Code 1 keeps the starting place plus the scroll offset; 2, 3 and 4 stand at the top left,
    // centre and right, 5 and 6 at the bottom left and centre, and other codes at the bottom
    // right. With a scroll of 100, a page 800 wide and a layer 200 wide, code 3 gives 100 + (800 -
    // 200) / 2 = 400. Both browser branches must keep the same meaning for each code, though the
    // Netscape one leaves 16 pixels free at the right edge.
    static const QStringList lines{
    QStringLiteral(R"_(<!--)_"),
    QStringLiteral(R"_(function ombrix_init_float_layers())_"),
    QStringLiteral(R"_({)_"),
    QStringLiteral(R"_(  var name;)_"),
    QStringLiteral(R"_(  var layer;)_"),
    QStringLiteral(R"_(  var i;)_"),
    QStringLiteral(R"_(  var j;)_"),
    QString(),
    QStringLiteral(R"_(  j = 0;)_"),
    QStringLiteral(R"_(  document._float_layers = new Array(Math.max(1, ombrix_init_float_layers.arguments.length/2));)_"),
    QStringLiteral(R"_(  for (i = 0; i < ombrix_init_float_layers.arguments.length; i += 2) {)_"),
    QStringLiteral(R"_(    name  = ombrix_init_float_layers.arguments[i];)_"),
    QStringLiteral(R"_(    if (name == ''))_"),
    QStringLiteral(R"_(      return;)_"),
    QStringLiteral(R"_(    if (navigator.appName.indexOf('Netscape', 0) != -1) {)_"),
    QStringLiteral(R"_(      layer = document.layers[name];)_"),
    QStringLiteral(R"_(      layer._fl_pos_left = layer.left;)_"),
    QStringLiteral(R"_(      layer._fl_pos_top  = layer.top;)_"),
    QStringLiteral(R"_(    } else {)_"),
    QStringLiteral(R"_(      layer = document.all[name];)_"),
    QStringLiteral(R"_(      layer._fl_pos_left = layer.style.pixelLeft;)_"),
    QStringLiteral(R"_(      layer._fl_pos_top  = layer.style.pixelTop;)_"),
    QStringLiteral(R"_(    })_"),
    QStringLiteral(R"_(    layer._fl_pos = ombrix_init_float_layers.arguments[i+1];)_"),
    QStringLiteral(R"_(    if (layer))_"),
    QStringLiteral(R"_(      document._float_layers[j++] = layer;)_"),
    QStringLiteral(R"_(  })_"),
    QString(),
    QStringLiteral(R"_(  document._fl_interval = setInterval('ombrix_process_float_layers()', 200);)_"),
    QStringLiteral(R"_(})_"),
    QString(),
    QStringLiteral(R"_(function ombrix_page_width())_"),
    QStringLiteral(R"_({)_"),
    QStringLiteral(R"_(  return (navigator.appName.indexOf('Netscape', 0) != -1) ? innerWidth  : document.body.clientWidth;)_"),
    QStringLiteral(R"_(})_"),
    QString(),
    QStringLiteral(R"_(function ombrix_page_height())_"),
    QStringLiteral(R"_({)_"),
    QStringLiteral(R"_(  return (navigator.appName.indexOf('Netscape', 0) != -1) ? innerHeight : document.body.clientHeight;)_"),
    QStringLiteral(R"_(})_"),
    QString(),
    QStringLiteral(R"_(function ombrix_process_float_layers())_"),
    QStringLiteral(R"_({)_"),
    QStringLiteral(R"_(  if (document._float_layers) {)_"),
    QStringLiteral(R"_(      var i;)_"),
    QStringLiteral(R"_(      var layer;)_"),
    QStringLiteral(R"_(      for (i = 0; i < document._float_layers.length; i++) {)_"),
    QStringLiteral(R"_(          layer = document._float_layers[i];)_"),
    QStringLiteral(R"_(          if (navigator.appName.indexOf('Netscape', 0) != -1) {)_"),
    QStringLiteral(R"_(            if (layer._fl_pos == 1))_"),
    QStringLiteral(R"_(              layer.left = layer._fl_pos_left + window.pageXOffset;)_"),
    QStringLiteral(R"_(            else if (layer._fl_pos == 2 || layer._fl_pos == 5))_"),
    QStringLiteral(R"_(              layer.left = window.pageXOffset;)_"),
    QStringLiteral(R"_(            else if (layer._fl_pos == 3 || layer._fl_pos == 6))_"),
    QStringLiteral(R"_(              layer.left = window.pageXOffset + (ombrix_page_width() - layer.clip.width)/2;)_"),
    QStringLiteral(R"_(            else)_"),
    QStringLiteral(R"_(              layer.left = window.pageXOffset + ombrix_page_width() - layer.clip.width - 16;)_"),
    QStringLiteral(R"_(            if (layer._fl_pos == 1))_"),
    QStringLiteral(R"_(              layer.top = layer._fl_pos_top + window.pageYOffset;)_"),
    QStringLiteral(R"_(            else if (layer._fl_pos == 2 || layer._fl_pos == 3 || layer._fl_pos == 4))_"),
    QStringLiteral(R"_(              layer.top = window.pageYOffset;)_"),
    QStringLiteral(R"_(            else)_"),
    QStringLiteral(R"_(              layer.top  = window.pageYOffset + ombrix_page_height() - layer.clip.height;)_"),
    QStringLiteral(R"_(            } else {)_"),
    QStringLiteral(R"_(            if (layer._fl_pos == 1))_"),
    QStringLiteral(R"_(              layer.style.pixelLeft = layer._fl_pos_left + document.body.scrollLeft;)_"),
    QStringLiteral(R"_(            else if (layer._fl_pos == 2 || layer._fl_pos == 5))_"),
    QStringLiteral(R"_(              layer.style.pixelLeft = document.body.scrollLeft;)_"),
    QStringLiteral(R"_(            else if (layer._fl_pos == 3 || layer._fl_pos == 6))_"),
    QStringLiteral(R"_(              layer.style.pixelLeft = document.body.scrollLeft + (ombrix_page_width() - layer.style.pixelWidth)/2;)_"),
    QStringLiteral(R"_(            else)_"),
    QStringLiteral(R"_(              layer.style.pixelLeft = document.body.scrollLeft + ombrix_page_width()  - layer.style.pixelWidth;)_"),
    QStringLiteral(R"_(            if (layer._fl_pos == 1))_"),
    QStringLiteral(R"_(              layer.style.pixelTop = layer._fl_pos_top + document.body.scrollTop;)_"),
    QStringLiteral(R"_(            else if (layer._fl_pos == 2 || layer._fl_pos == 3 || layer._fl_pos == 4))_"),
    QStringLiteral(R"_(              layer.style.pixelTop = document.body.scrollTop;)_"),
    QStringLiteral(R"_(            else)_"),
    QStringLiteral(R"_(            layer.style.pixelTop  = document.body.scrollTop  + ombrix_page_height() - layer.style.pixelHeight;)_"),
    QStringLiteral(R"_(          })_"),
    QStringLiteral(R"_(       })_"),
    QStringLiteral(R"_(    })_"),
    QStringLiteral(R"_(})_"),
    QStringLiteral(R"_(// -->)_"),
    };
    return lines;
}

// Empty entries are passed on too, which keeps the blank lines between the functions.
void ecrireScript(PageText &page, const QStringList &lines)
{
    for (const QString &l : lines)
        page.line(l);
}

} // namespace ombrix::web

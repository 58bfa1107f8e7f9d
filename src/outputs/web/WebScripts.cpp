/*
 * Holds the JavaScript of the pages as two constant lists of lines and copies such a list into a
 * page. The first script opens a pop-up window; the second keeps named blocks at a fixed place in
 * the window while the page scrolls. The lists contain no script tags, so the code that writes the
 * head puts them around each call of writeScript. Function names and arguments are a contract with
 * the markup: the body's OnLoad handler calls ombrix_init_float_layers with a block's id and a
 * position number.
 */
#include "outputs/web/WebScripts.h"

namespace ombrix::web {

// The script turns each of its last five arguments into 'yes' or 'no' for the feature list of
// window.open, so an argument left out counts as 'no'. The first and last lines wrap the code in
// an HTML comment, which browsers accept inside a script.
const QStringList &HTML_Script_Popup()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. An empty QString becomes a blank line. No line may contain a closing script tag, as
    // the browser would end the script there.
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

// The set-up function takes pairs of id and position; an id that is not found is skipped, and an
// empty one stops the set-up before the scroll handlers are added. Position 1 keeps the block's
// first offset, 2 to 4 are top left, centre and right, 5 and 6 bottom left and centre, and other
// values bottom right. With 2 and a scroll of 300 down, top becomes 300px. With 3, a window 1000
// wide and a block 121 wide, left is 439.5, rounded to 440px.
const QStringList &HTML_Script_Calques()
{
    // Written with the standard DOM only (getElementById, offset sizes, the window's scroll
    // position): it runs in every current browser. The layer follows the scroll at once and is put
    // back in place every 200 ms as well.
    static const QStringList lines{
    QStringLiteral(R"_(<!--)_"),
    QStringLiteral(R"_(function ombrix_init_float_layers())_"),
    QStringLiteral(R"_({)_"),
    QStringLiteral(R"_(  var i;)_"),
    QStringLiteral(R"_(  var name;)_"),
    QStringLiteral(R"_(  var layer;)_"),
    QString(),
    QStringLiteral(R"_(  document._float_layers = [];)_"),
    QStringLiteral(R"_(  for (i = 0; i + 1 < arguments.length; i += 2) {)_"),
    QStringLiteral(R"_(    name = arguments[i];)_"),
    QStringLiteral(R"_(    if (name == ''))_"),
    QStringLiteral(R"_(      return;)_"),
    QStringLiteral(R"_(    layer = document.getElementById(name);)_"),
    QStringLiteral(R"_(    if (!layer))_"),
    QStringLiteral(R"_(      continue;)_"),
    QStringLiteral(R"_(    layer._fl_pos_left = layer.offsetLeft;)_"),
    QStringLiteral(R"_(    layer._fl_pos_top = layer.offsetTop;)_"),
    QStringLiteral(R"_(    layer._fl_pos = arguments[i + 1];)_"),
    QStringLiteral(R"_(    document._float_layers.push(layer);)_"),
    QStringLiteral(R"_(  })_"),
    QString(),
    QStringLiteral(R"_(  ombrix_process_float_layers();)_"),
    QStringLiteral(R"_(  window.addEventListener('scroll', ombrix_process_float_layers);)_"),
    QStringLiteral(R"_(  window.addEventListener('resize', ombrix_process_float_layers);)_"),
    QStringLiteral(R"_(  document._fl_interval = setInterval(ombrix_process_float_layers, 200);)_"),
    QStringLiteral(R"_(})_"),
    QString(),
    QStringLiteral(R"_(function ombrix_viewport())_"),
    QStringLiteral(R"_({)_"),
    QStringLiteral(R"_(  return document.compatMode == 'CSS1Compat' ? document.documentElement : document.body;)_"),
    QStringLiteral(R"_(})_"),
    QString(),
    QStringLiteral(R"_(function ombrix_page_width())_"),
    QStringLiteral(R"_({)_"),
    QStringLiteral(R"_(  return ombrix_viewport().clientWidth || window.innerWidth;)_"),
    QStringLiteral(R"_(})_"),
    QString(),
    QStringLiteral(R"_(function ombrix_page_height())_"),
    QStringLiteral(R"_({)_"),
    QStringLiteral(R"_(  return ombrix_viewport().clientHeight || window.innerHeight;)_"),
    QStringLiteral(R"_(})_"),
    QString(),
    QStringLiteral(R"_(function ombrix_process_float_layers())_"),
    QStringLiteral(R"_({)_"),
    QStringLiteral(R"_(  var i;)_"),
    QStringLiteral(R"_(  var layer;)_"),
    QStringLiteral(R"_(  var pos;)_"),
    QStringLiteral(R"_(  var left;)_"),
    QStringLiteral(R"_(  var top;)_"),
    QStringLiteral(R"_(  var scrollLeft = window.pageXOffset || document.documentElement.scrollLeft || 0;)_"),
    QStringLiteral(R"_(  var scrollTop = window.pageYOffset || document.documentElement.scrollTop || 0;)_"),
    QString(),
    QStringLiteral(R"_(  if (!document._float_layers))_"),
    QStringLiteral(R"_(    return;)_"),
    QStringLiteral(R"_(  for (i = 0; i < document._float_layers.length; i++) {)_"),
    QStringLiteral(R"_(    layer = document._float_layers[i];)_"),
    QStringLiteral(R"_(    pos = layer._fl_pos;)_"),
    QStringLiteral(R"_(    if (pos == 1))_"),
    QStringLiteral(R"_(      left = layer._fl_pos_left + scrollLeft;)_"),
    QStringLiteral(R"_(    else if (pos == 2 || pos == 5))_"),
    QStringLiteral(R"_(      left = scrollLeft;)_"),
    QStringLiteral(R"_(    else if (pos == 3 || pos == 6))_"),
    QStringLiteral(R"_(      left = scrollLeft + (ombrix_page_width() - layer.offsetWidth) / 2;)_"),
    QStringLiteral(R"_(    else)_"),
    QStringLiteral(R"_(      left = scrollLeft + ombrix_page_width() - layer.offsetWidth;)_"),
    QStringLiteral(R"_(    if (pos == 1))_"),
    QStringLiteral(R"_(      top = layer._fl_pos_top + scrollTop;)_"),
    QStringLiteral(R"_(    else if (pos == 2 || pos == 3 || pos == 4))_"),
    QStringLiteral(R"_(      top = scrollTop;)_"),
    QStringLiteral(R"_(    else)_"),
    QStringLiteral(R"_(      top = scrollTop + ombrix_page_height() - layer.offsetHeight;)_"),
    QStringLiteral(R"_(    layer.style.left = Math.round(left) + 'px';)_"),
    QStringLiteral(R"_(    layer.style.top = Math.round(top) + 'px';)_"),
    QStringLiteral(R"_(  })_"),
    QStringLiteral(R"_(})_"),
    QStringLiteral(R"_(// -->)_"),
    };
    // The list is shared by all pages of a run, hence the const reference.
    return lines;
}

// Lines go out unescaped, because HTML escapes are not decoded inside a script and would break the
// code. That suits fixed text only: a value from a person or a setting must not be passed through
// here.
void writeScript(PageText &page, const QStringList &lines)
{
    for (const QString &l : lines)
        page.line(l);
}

} // namespace ombrix::web
